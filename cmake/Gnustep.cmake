# GNUstep's classes load only when its libraries stay linked: Debian links with --as-needed by default.
add_library(corvane_gnustep_libs INTERFACE)
target_link_options(corvane_gnustep_libs INTERFACE -Wl,--no-as-needed)
target_link_libraries(corvane_gnustep_libs INTERFACE gnustep-gui gnustep-base objc)
