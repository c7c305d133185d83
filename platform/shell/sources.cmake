# The shell: the taskbar strip and the single-instance registry.
list(APPEND QV_PLATFORM_SOURCES
  shell/instance_folder.cpp
  shell/instance_protocol.cpp
  shell/instance_registry.cpp
  shell/instance_server.cpp
  shell/instance_socket.cpp
  shell/shell_setup.cpp
  shell/taskbar.cpp)
