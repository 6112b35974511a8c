# Everything that differs between platforms and packagings of the dependencies lives here.
# Targets defined: voraroz_wx_base (wxWidgets base), voraroz_wx_core (core + base), voraroz_wxsqlite3.

find_package(PkgConfig REQUIRED)

# FindwxWidgets only sets variables, and each call overwrites them: capture each set in a target.
function(voraroz_wx_target target)
  find_package(wxWidgets REQUIRED COMPONENTS ${ARGN})
  add_library(${target} INTERFACE)
  target_include_directories(${target} SYSTEM INTERFACE ${wxWidgets_INCLUDE_DIRS})
  target_compile_definitions(${target} INTERFACE ${wxWidgets_DEFINITIONS})
  separate_arguments(wx_cxx_flags UNIX_COMMAND "${wxWidgets_CXX_FLAGS}")
  target_compile_options(${target} INTERFACE ${wx_cxx_flags})
  target_link_libraries(${target} INTERFACE ${wxWidgets_LIBRARIES})
endfunction()

voraroz_wx_target(voraroz_wx_base base)
voraroz_wx_target(voraroz_wx_core core base)

pkg_check_modules(WXSQLITE3 REQUIRED IMPORTED_TARGET wxsqlite3-3.2)
add_library(voraroz_wxsqlite3 INTERFACE)
target_link_libraries(voraroz_wxsqlite3 INTERFACE PkgConfig::WXSQLITE3)

set(VORAROZ_PLATFORM_PROGRAM_SOURCES)
