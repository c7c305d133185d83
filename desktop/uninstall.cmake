# Removes every file of an install manifest, then the folders of the program's own (those
# ending in lib/quelvar or below it) that are left empty. Shared folders such as bin/ or
# share/applications/ stay.
#
#   cmake -DMANIFEST=BUILD/install_manifest.txt -P uninstall.cmake
if(NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "No install manifest at ${MANIFEST}: nothing was installed from this build")
endif()
file(STRINGS "${MANIFEST}" files)
set(own_folders)
foreach(file ${files})
  if(IS_SYMLINK "${file}" OR EXISTS "${file}")
    message(STATUS "Removing ${file}")
    file(REMOVE "${file}")
  endif()
  if(file MATCHES "^(.*/lib/quelvar)/")
    set(top "${CMAKE_MATCH_1}")
    get_filename_component(folder "${file}" DIRECTORY)
    while(NOT folder STREQUAL top)
      list(APPEND own_folders "${folder}")
      get_filename_component(folder "${folder}" DIRECTORY)
    endwhile()
    list(APPEND own_folders "${top}")
  endif()
endforeach()
# Deepest folders first, so that each is empty when its turn comes.
list(REMOVE_DUPLICATES own_folders)
list(SORT own_folders ORDER DESCENDING)
foreach(folder ${own_folders})
  file(GLOB left "${folder}/*" "${folder}/.*")
  if(IS_DIRECTORY "${folder}" AND NOT left)
    file(REMOVE_RECURSE "${folder}")
  endif()
endforeach()
