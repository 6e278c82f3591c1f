# The window tests compare the window's figures with tavok-batch's output.
if(TARGET gui_tests AND TARGET tavok-batch)
  add_dependencies(gui_tests tavok-batch)
endif()
