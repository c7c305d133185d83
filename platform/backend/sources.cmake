# The backend table (backend.cpp) and the backends: each sub-folder lists its own sources in
# its own sources.cmake.
list(APPEND QV_PLATFORM_SOURCES backend/backend.cpp)
foreach(backend_part headless sdl)
  if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/${backend_part}/sources.cmake)
    include(${CMAKE_CURRENT_LIST_DIR}/${backend_part}/sources.cmake)
  endif()
endforeach()
