# GNUstep's classes load only when its libraries stay linked: Debian links with --as-needed by default.
# The layers over Foundation alone stand on gnustep-base, so that their clients load no AppKit.
add_library(corvane_gnustep_base_libs INTERFACE)
target_link_options(corvane_gnustep_base_libs INTERFACE -Wl,--no-as-needed)
target_link_libraries(corvane_gnustep_base_libs INTERFACE gnustep-base objc)
add_library(corvane_gnustep_libs INTERFACE)
target_link_libraries(corvane_gnustep_libs INTERFACE gnustep-gui corvane_gnustep_base_libs)
