# The 58 images of the skin archive, by name inside the archive. A series of
# states (normal, hot, pushed[, disabled]) is one template drawn with the
# colours of each state, in the order of the lists.
set(blue_face   "#227EFA;#4896FF;#066AF2")
set(blue_top    "#3A8CFF;#5CA3FF;#0C70F5")
set(outline_face "#FFFFFF;#EEF5FF;#DCEAFF")
set(outline_rim  "#227EFA;#4896FF;#066AF2")

# Title-bar buttons: a quiet glyph that gains a plate when hot and pushed.
set(minimise "M7 12.5h10")
set(close "M7.5 7.5l9 9m0-9-9 9")
set(close_small "M8.5 8.5l7 7m0-7-7 7")
set(plate_opacity "0;0.10;0.18")
set(glyph_ink "#7C86A2;#227EFA;#066AF2")
set(close_plate "#F04F5A;#F04F5A;#D93A46")
set(close_plate_opacity "0;1;1")
set(close_ink "#7C86A2;#FFFFFF;#FFFFFF")
foreach(i 0 1 2)
  math(EXPR n "${i} + 1")
  list(GET plate_opacity ${i} opacity)
  list(GET glyph_ink ${i} ink)
  skin_image(res/common/minbtn${n}.png titlebtn 24x24 PALETTE VARS
             GLYPH=${minimise} INK=${ink} INK_WIDTH=1 "PLATE=#227EFA" PLATE_OPACITY=${opacity})
  list(GET close_plate ${i} plate)
  list(GET close_plate_opacity ${i} opacity)
  list(GET close_ink ${i} ink)
  skin_image(res/common/closebtn${n}.png titlebtn 24x24 PALETTE VARS
             GLYPH=${close} INK=${ink} INK_WIDTH=1.3 PLATE=${plate} PLATE_OPACITY=${opacity})
  skin_image(res/common/closebtnM_${n}.png titlebtn 24x24 PALETTE VARS
             GLYPH=${close_small} INK=${ink} INK_WIDTH=1.3 PLATE=${plate} PLATE_OPACITY=${opacity})
endforeach()

# One page background each: start, custom options, progress, finish.
set(page_art start custom progress finish)
set(page_top "#FFFFFF;#FFFFFF;#F7FAFF;#FFFFFF")
set(page_bottom "#EDF3FC;#F3F7FD;#FFFFFF;#EEF4FD")
foreach(i 0 1 2 3)
  math(EXPR n "${i} + 1")
  list(GET page_art ${i} art)
  list(GET page_top ${i} top)
  list(GET page_bottom ${i} bottom)
  skin_image(res/mainWnd/bg${n}.png background 600x400 VARS
             TOP=${top} BOTTOM=${bottom} ART=file:art-${art}.frag)
endforeach()

# The logo: the mark alone in two sizes, and the mark with the product name.
# Its scan frame is drawn heavier the smaller the mark is shown.
skin_image(res/mainWnd/logo.png logo 60x60 VARS MARK=file:mark.frag MARK_STROKE=3)
skin_image(res/mainWnd/ilogo.png logo 30x30 VARS MARK=file:mark.frag MARK_STROKE=4)
skin_image(res/mainWnd/logoWithTitle.png wordmark 426x80 VARS
           MARK=file:mark.frag MARK_STROKE=3 MARK_X=28 TEXT_X=108)

skin_image(res/mainWnd/finished.png badge 40x40 VARS
           "HALO=#E3EEFF" "LIGHT=#4896FF" "COLOR=#227EFA" GLYPH=file:glyph-check.frag)
skin_image(res/mainWnd/tipLbl.png bubble 116x32 VARS TEXT=请先同意许可协议)
skin_image(res/mainWnd/Cb1.png checkbox 16x16 VARS "FACE=#FFFFFF" "STROKE=#B9C3D3" TICK=0)
skin_image(res/mainWnd/Cb2.png checkbox 16x16 VARS "FACE=#227EFA" "STROKE=#227EFA" TICK=1)

# Text links of the title bar and the start page.
set(back_ink "#303F56;#227EFA;#066AF2;#B4BCCB")
foreach(i 0 1 2 3)
  math(EXPR n "${i} + 1")
  list(GET back_ink ${i} ink)
  skin_image(res/mainWnd/backBtn${n}.png link 46x18 VARS
             "CHEVRON=M7.5 4.5 3 9l4.5 4.5" TEXT_X=14 ANCHOR=start TEXT=返回 INK=${ink})
endforeach()
set(more_ink "#8991AF;#227EFA;#066AF2")
foreach(i 0 1 2)
  math(EXPR n "${i} + 1")
  list(GET more_ink ${i} ink)
  skin_image(res/mainWnd/customeBtn${n}.png link 88x18 VARS
             "CHEVRON=M78 4.5l4.5 4.5-4.5 4.5" TEXT_X=72 ANCHOR=end TEXT=自定义安装 INK=${ink})
endforeach()

# The edit frame is shown 40 pixels high and the change-folder button beside
# it is 40 high: both draw their outline over the same 38 rows.
skin_image(res/mainWnd/installDirEdit.png panel 340x36 VARS
           "TOP=#FFFFFF" "BOTTOM=#FFFFFF" "STROKE=#CBD4E2" RADIUS=2 INSET_TOP=1)
skin_image(res/mainWnd/installPrg1.png panel 410x8 VARS
           "TOP=#E1E8F3" "BOTTOM=#E8EEF7" "STROKE=#DFE6F1" RADIUS=2)
skin_image(res/mainWnd/installPrg2.png panel 410x8 VARS
           "TOP=#4896FF" "BOTTOM=#227EFA" "STROKE=#227EFA" RADIUS=2)

# Buttons whose text the window draws: filled (primary) and outlined (secondary).
foreach(i 0 1 2)
  math(EXPR n "${i} + 1")
  list(GET blue_face ${i} face)
  list(GET blue_top ${i} top)
  list(GET outline_face ${i} light)
  list(GET outline_rim ${i} rim)
  set(filled TOP=${top} BOTTOM=${face} STROKE=${face} RADIUS=2)
  set(outlined TOP=${light} BOTTOM=${light} STROKE=${rim} RADIUS=2)
  skin_image(res/mainWnd/editBtn${n}.png panel 80x40 VARS ${filled} INSET_TOP=2)
  skin_image(res/mainWnd/chDirBtn${n}.png panel 80x40 VARS ${outlined} INSET_TOP=2)
  skin_image(res/MessageBoxWnd/noBtn${n}.png panel 100x30 VARS ${filled})
  skin_image(res/MessageBoxWnd/yesBtn${n}.png panel 100x30 VARS ${outlined})
  skin_image(res/MessageBoxWnd/openBtn${n}.png panel 138x30 VARS ${filled})
  skin_image(res/MessageBoxWnd/latestBtn${n}.png panel 138x30 VARS ${outlined})
  skin_image(res/mainWnd/installBtn${n}.png cta 400x96 VARS
             TOP=${top} BOTTOM=${face} GLOW=0.45 TEXT=立即安装)
  skin_image(res/mainWnd/experienceBtn${n}.png cta 400x96 VARS
             TOP=${top} BOTTOM=${face} GLOW=0.45 TEXT=立即体验)
endforeach()

skin_image(res/mainWnd/installBtnAnimate/000.png halo 342x334)

# Message-box icons, in the style of the finish badge.
skin_image(res/MessageBoxWnd/icoNetwork.png badge 40x40 VARS
           "HALO=#E3EEFF" "LIGHT=#4896FF" "COLOR=#227EFA" GLYPH=file:glyph-network.frag)
skin_image(res/MessageBoxWnd/icoQuest.png badge 40x40 VARS
           "HALO=#E3EEFF" "LIGHT=#4896FF" "COLOR=#227EFA" GLYPH=file:glyph-question.frag)
skin_image(res/MessageBoxWnd/icoWarn.png badge 40x40 VARS
           "HALO=#FFF0DB" "LIGHT=#FFB340" "COLOR=#FA9A14" GLYPH=file:glyph-warning.frag)
