# Packs the skin into one solid LZMA2 7z archive whose files stand in the
# order given, not in 7-Zip's order of names:
#   cmake -DSEVENZIP=<7zz> -DSTAGE=<folder> -DARCHIVE=<file.7z>
#         -DFILES=<name|name|...> -P PackArchive.cmake
# A solid block can only be decoded from its start, and the toolkit decodes
# it only as far as the files a window asks for: the files the installer's
# first frame draws come first, so the first frame waits for them alone.
# 7-Zip sorts what it adds by name, so each file is packed under its number
# in the list, and the numbers are then renamed to the names, which keeps the
# packed data and its order.
string(REPLACE "|" ";" FILES "${FILES}")
set(work "${ARCHIVE}.order")
file(REMOVE_RECURSE "${work}")
file(REMOVE "${ARCHIVE}")
file(MAKE_DIRECTORY "${work}")

set(numbers)
set(renames)
set(number 1000)
foreach(name IN LISTS FILES)
  math(EXPR number "${number} + 1")
  file(COPY_FILE "${STAGE}/${name}" "${work}/${number}")
  list(APPEND numbers "${number}")
  list(APPEND renames "${number}" "${name}")
endforeach()

execute_process(
  COMMAND "${SEVENZIP}" a -bd -bso0 -t7z -m0=lzma2 -ms=on "${ARCHIVE}" ${numbers}
  WORKING_DIRECTORY "${work}" RESULT_VARIABLE packed)
if(NOT packed EQUAL 0)
  message(FATAL_ERROR "7zz could not pack ${ARCHIVE}")
endif()
execute_process(COMMAND "${SEVENZIP}" rn -bd -bso0 "${ARCHIVE}" ${renames} RESULT_VARIABLE renamed)
if(NOT renamed EQUAL 0)
  file(REMOVE "${ARCHIVE}")
  message(FATAL_ERROR "7zz could not name the files of ${ARCHIVE}")
endif()
file(REMOVE_RECURSE "${work}")
