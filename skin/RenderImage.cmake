# Renders one skin image from a parameterised SVG template.
#   cmake -DTEMPLATE=<file.svg.in> -DOUTPUT=<file.png> -DSIZE=<w>x<h>
#         [-DVARS=KEY=value|KEY=value...] [-DPALETTE=ON] -DRSVG=<rsvg-convert>
#         -DPNGQUANT=<pngquant> -DCONVERT=<ImageMagick convert> -P RenderImage.cmake
# Every @KEY@ of the template is replaced by its value; a value written as
# file:<name> is replaced by the content of that file beside the template, so
# shared pieces (the logo mark, glyphs) are drawn once. PALETTE reduces the
# result to a palette PNG; every other image is written as 32-bit RGBA, even
# when it is opaque (rsvg-convert would write those as RGB).
get_filename_component(art_dir "${TEMPLATE}" DIRECTORY)
get_filename_component(art_dir "${art_dir}" ABSOLUTE)

if(VARS)
  string(REPLACE "|" ";" pairs "${VARS}")
  foreach(pair IN LISTS pairs)
    string(FIND "${pair}" "=" split)
    string(SUBSTRING "${pair}" 0 ${split} key)
    math(EXPR start "${split} + 1")
    string(SUBSTRING "${pair}" ${start} -1 value)
    if(value MATCHES "^file:(.+)$")
      file(READ "${art_dir}/${CMAKE_MATCH_1}" value)
    endif()
    set(${key} "${value}")
  endforeach()
endif()

string(REPLACE "x" ";" size "${SIZE}")
list(GET size 0 width)
list(GET size 1 height)
set(WIDTH ${width})
set(HEIGHT ${height})
# Inside a 1-pixel outline drawn on the half-pixel grid, below INSET_TOP
# empty rows (for an image the window stretches to a taller control: the rows
# it doubles then fall on the empty top and the fill, never on the outline).
if(NOT INSET_TOP)
  set(INSET_TOP 0)
endif()
math(EXPR INNER_WIDTH "${width} - 1")
math(EXPR INNER_HEIGHT "${height} - 1 - ${INSET_TOP}")
math(EXPR INNER_TOP "${INSET_TOP}")

set(svg "${OUTPUT}.svg")
file(READ "${TEMPLATE}" text)
string(CONFIGURE "${text}" text @ONLY)
# A second pass lets an included piece use the parameters of the image.
string(CONFIGURE "${text}" text @ONLY)
file(WRITE "${svg}" "${text}")

set(rendered "${OUTPUT}.rsvg.png")
execute_process(COMMAND "${RSVG}" --width=${width} --height=${height} --format=png
                        --output=${rendered} "${svg}"
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "rsvg-convert failed on ${svg}")
endif()

if(PALETTE)
  execute_process(COMMAND "${PNGQUANT}" --force --nofs --speed 1 --strip
                          --output "${OUTPUT}" 256 -- "${rendered}"
                  RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "pngquant failed on ${rendered}")
  endif()
else()
  execute_process(COMMAND "${CONVERT}" "${rendered}" -strip "PNG32:${OUTPUT}"
                  RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "convert failed on ${rendered}")
  endif()
endif()
file(REMOVE "${rendered}")
