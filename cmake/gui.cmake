# The desktop application over Qt 6 Widgets.
find_package(Qt6 COMPONENTS Widgets)
if(NOT Qt6_FOUND)
  message(WARNING "Qt 6 Widgets not found: the desktop application is not built (apt-get install qt6-base-dev)")
  return()
endif()
