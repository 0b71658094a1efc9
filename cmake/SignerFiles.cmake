# What the signer settings share: the openssl program and the reading of a
# list of key or certificate files.
include_guard(GLOBAL)
find_program(QM_OPENSSL_PROGRAM openssl REQUIRED)

# The files a signers setting names, made absolute; a setting that is given
# but names none stops the configuration.
function(qm_signer_files setting description out)
  set(${setting} "${${setting}}" CACHE STRING "${description}")
  set(files)
  foreach(file IN LISTS ${setting})
    if(NOT file STREQUAL "")
      get_filename_component(file "${file}" ABSOLUTE BASE_DIR "${CMAKE_SOURCE_DIR}")
      list(APPEND files "${file}")
    endif()
  endforeach()
  if(NOT files)
    message(FATAL_ERROR "${setting} is set but names no file")
  endif()
  set(${out} "${files}" PARENT_SCOPE)
endfunction()

# C++ initialisers of 32-byte arrays, one line a file, each the hex that
# reader(FILE OUT) gives for it; a changed file configures the build again.
function(qm_signer_initialisers reader files out)
  set(lines "")
  foreach(file IN LISTS files)
    cmake_language(CALL ${reader} "${file}" hex)
    string(REGEX REPLACE "(..)" "0x\\1, " bytes "${hex}")
    string(APPEND lines "    {{${bytes}}},  // ${file}\n")
    set_property(DIRECTORY "${CMAKE_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${file}")
  endforeach()
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()
