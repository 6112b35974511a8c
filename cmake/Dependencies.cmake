# Everything that differs between platforms and packagings of the dependencies lives here.
# Targets defined: voraroz_wx_base (wxWidgets base), voraroz_wx_core (core + base),
# voraroz_wxsqlite3, voraroz_json and voraroz_cli11 (header-only), and the GoogleTest targets
# when tests are built; variables VORAROZ_PLATFORM_PROGRAM_SOURCES and VORAROZ_PLATFORM_CLI_SOURCES (extra
# sources of the window program and of the command line, such as Windows resources).

set(VORAROZ_PLATFORM_PROGRAM_SOURCES)
set(VORAROZ_PLATFORM_CLI_SOURCES)

# Header-only libraries: nlohmann JSON (preset files, in the core) and CLI11 (the command line's
# arguments). Both come from Debian's packages. The Windows build must not search /usr/include,
# so it gets a folder of its own in the build tree holding only links to these two.
if(WIN32)
  set(voraroz_header_only "${CMAKE_BINARY_DIR}/header-only")
  file(MAKE_DIRECTORY "${voraroz_header_only}")
  foreach(folder nlohmann CLI)
    if(NOT EXISTS "/usr/include/${folder}")
      message(FATAL_ERROR "/usr/include/${folder} is missing: install nlohmann-json3-dev and libcli11-dev")
    endif()
    if(NOT EXISTS "${voraroz_header_only}/${folder}")
      file(CREATE_LINK "/usr/include/${folder}" "${voraroz_header_only}/${folder}" SYMBOLIC)
    endif()
  endforeach()
  add_library(voraroz_json INTERFACE)
  target_include_directories(voraroz_json SYSTEM INTERFACE "${voraroz_header_only}")
  add_library(voraroz_cli11 INTERFACE)
  target_include_directories(voraroz_cli11 SYSTEM INTERFACE "${voraroz_header_only}")
else()
  # Only looked for here: what is missing is named below, with everything else missing.
  find_package(nlohmann_json 3.2 QUIET)
  find_package(CLI11 QUIET)
  add_library(voraroz_json INTERFACE)
  add_library(voraroz_cli11 INTERFACE)
  if(nlohmann_json_FOUND AND CLI11_FOUND)
    target_link_libraries(voraroz_json INTERFACE nlohmann_json::nlohmann_json)
    target_link_libraries(voraroz_cli11 INTERFACE CLI11::CLI11)
  endif()
endif()

if(WIN32)
  # Cross-built Windows program: a static wxWidgets built for Windows, described by its wx-config
  # script, and wxSQLite3 and SQLite compiled here from their sources (scripts/build-windows
  # prepares all three in VORAROZ_WINDOWS_DEPS).
  set(VORAROZ_WINDOWS_DEPS "" CACHE PATH "Folder with wx/, wxsqlite3/ and sqlite/ for Windows")
  if(NOT EXISTS "${VORAROZ_WINDOWS_DEPS}/KEY")
    message(FATAL_ERROR "VORAROZ_WINDOWS_DEPS must name the folder that scripts/build-windows prepares")
  endif()
  enable_language(C)
  enable_language(RC)
  set(wx_prefix "${VORAROZ_WINDOWS_DEPS}/wx")
  # The installed wx-config is an absolute link; the script it points to takes the prefix.
  set(wx_config "${wx_prefix}/lib/wx/config/x86_64-w64-mingw32-msw-unicode-static-3.2")
  function(voraroz_wx_query out)
    execute_process(COMMAND sh "${wx_config}" --prefix=${wx_prefix} ${ARGN}
                    OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(value UNIX_COMMAND "${value}")
    set(${out} "${value}" PARENT_SCOPE)
  endfunction()
  voraroz_wx_query(wx_cxxflags --cxxflags core,base)
  voraroz_wx_query(wx_libs --libs core,base)
  # The window subsystem is the program's choice (WIN32 executable), not every target's: the
  # unit tests are console programs.
  list(FILTER wx_libs EXCLUDE REGEX "^-mwindows$|^-Wl,--subsystem,windows$")
  # --rescomp gives the resource compiler followed by its flags.
  voraroz_wx_query(wx_rcflags --rescomp)
  list(REMOVE_AT wx_rcflags 0)

  # wxSQLite3 compiled with the window headers pulls in core symbols: everything links core,base.
  add_library(voraroz_wx_core INTERFACE)
  target_compile_options(voraroz_wx_core INTERFACE ${wx_cxxflags})
  target_link_libraries(voraroz_wx_core INTERFACE ${wx_libs})
  add_library(voraroz_wx_base INTERFACE)
  target_link_libraries(voraroz_wx_base INTERFACE voraroz_wx_core)

  add_library(voraroz_sqlite STATIC "${VORAROZ_WINDOWS_DEPS}/sqlite/sqlite3.c")
  target_include_directories(voraroz_sqlite SYSTEM PUBLIC "${VORAROZ_WINDOWS_DEPS}/sqlite")
  target_compile_definitions(voraroz_sqlite PUBLIC SQLITE_THREADSAFE=1 PRIVATE SQLITE_OMIT_LOAD_EXTENSION)
  target_compile_options(voraroz_sqlite PRIVATE -w)
  add_library(voraroz_wxsqlite3 STATIC "${VORAROZ_WINDOWS_DEPS}/wxsqlite3/wxsqlite3.cpp")
  target_include_directories(voraroz_wxsqlite3 SYSTEM PUBLIC "${VORAROZ_WINDOWS_DEPS}/wxsqlite3")
  target_compile_options(voraroz_wxsqlite3 PRIVATE -w)
  target_link_libraries(voraroz_wxsqlite3 PUBLIC voraroz_wx_core voraroz_sqlite)

  # One .exe that imports only system DLLs.
  add_link_options(-static -static-libgcc -static-libstdc++)

  # The same bytes from every build of one commit, in any folder at any time. Paths that reach the
  # programs (source file names in the toolkit's checks and messages) are written relative to the
  # source, build and dependency folders. The linker writes SOURCE_DATE_EPOCH (scripts/build-windows
  # sets it to the commit's date) as the headers' build stamp; without it, no stamp at all rather
  # than the time of the build.
  add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}=source
                      -ffile-prefix-map=${CMAKE_BINARY_DIR}=build
                      -ffile-prefix-map=${VORAROZ_WINDOWS_DEPS}=deps)
  if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    add_link_options(-Wl,--no-insert-timestamp)
  endif()

  # Icon, version information (with the licence's copyright line) and the common-controls and
  # DPI-awareness manifest.
  file(STRINGS ${CMAKE_SOURCE_DIR}/LICENSE VORAROZ_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)
  set(CMAKE_RC_FLAGS "${CMAKE_RC_FLAGS} ${wx_rcflags}")
  set(CMAKE_RC_FLAGS "${CMAKE_RC_FLAGS} -DwxUSE_RC_MANIFEST=1 -DwxUSE_DPI_AWARE_MANIFEST=2")
  string(REPLACE ";" " " CMAKE_RC_FLAGS "${CMAKE_RC_FLAGS}")
  configure_file(${CMAKE_SOURCE_DIR}/resources/voraroz_patcher.rc.in
                 ${CMAKE_BINARY_DIR}/generated/voraroz_patcher.rc @ONLY)
  set(VORAROZ_PLATFORM_PROGRAM_SOURCES ${CMAKE_BINARY_DIR}/generated/voraroz_patcher.rc)
  # The command line: the same icon and version information, and a manifest of its own.
  configure_file(${CMAKE_SOURCE_DIR}/resources/windows/voraroz.manifest
                 ${CMAKE_BINARY_DIR}/generated/voraroz.manifest @ONLY)
  configure_file(${CMAKE_SOURCE_DIR}/resources/windows/voraroz.rc.in
                 ${CMAKE_BINARY_DIR}/generated/voraroz.rc @ONLY)
  set(VORAROZ_PLATFORM_CLI_SOURCES ${CMAKE_BINARY_DIR}/generated/voraroz.rc)

  if(VORAROZ_TESTS)
    # No GoogleTest build for Windows ships with Debian: build it from the source in libgtest-dev.
    set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    add_library(GTest::gtest ALIAS gtest)
    add_library(GTest::gtest_main ALIAS gtest_main)
  endif()
  return()
endif()

# A configure never changes the machine: it finds what is there and names what is missing, with
# the Debian package that brings it; scripts/install-deps installs those and fetches sources.
set(voraroz_missing)
find_package(PkgConfig QUIET)
if(NOT PKG_CONFIG_FOUND)
  list(APPEND voraroz_missing pkg-config)
endif()
find_package(wxWidgets QUIET COMPONENTS core base)
if(NOT wxWidgets_FOUND)
  list(APPEND voraroz_missing libwxgtk3.2-dev)
endif()
if(PKG_CONFIG_FOUND)
  pkg_check_modules(SQLITE3 QUIET IMPORTED_TARGET sqlite3)
endif()
if(NOT SQLITE3_FOUND)
  list(APPEND voraroz_missing libsqlite3-dev)
endif()
if(NOT nlohmann_json_FOUND)
  list(APPEND voraroz_missing nlohmann-json3-dev)
endif()
if(NOT CLI11_FOUND)
  list(APPEND voraroz_missing libcli11-dev)
endif()
if(VORAROZ_TESTS)
  find_package(GTest QUIET)
  if(NOT GTest_FOUND)
    list(APPEND voraroz_missing libgtest-dev)
  endif()
endif()

# wxSQLite3 is compiled here from Debian's source, against wxBase and the system's SQLite: Debian's
# shared libwxsqlite3 is linked against the window library, which would make the command line
# load GTK and some eighty libraries at each start. scripts/wxsqlite3-source fetches the source
# into a cache outside the clone; the newest one there is taken unless a folder is named.
set(VORAROZ_WXSQLITE3_SOURCE "" CACHE PATH "Folder of wxSQLite3's source (scripts/wxsqlite3-source)")
set(wxsqlite3_source "${VORAROZ_WXSQLITE3_SOURCE}")
if(NOT wxsqlite3_source)
  if(DEFINED ENV{VORAROZ_SOURCE_CACHE})
    set(source_cache "$ENV{VORAROZ_SOURCE_CACHE}")
  elseif(DEFINED ENV{XDG_CACHE_HOME})
    set(source_cache "$ENV{XDG_CACHE_HOME}/voraroz-sources")
  else()
    set(source_cache "$ENV{HOME}/.cache/voraroz-sources")
  endif()
  file(GLOB fetched LIST_DIRECTORIES true "${source_cache}/wxsqlite3-*")
  list(SORT fetched COMPARE NATURAL ORDER DESCENDING)
  foreach(folder IN LISTS fetched)
    if(EXISTS "${folder}/src/wxsqlite3.cpp")
      set(wxsqlite3_source "${folder}")
      break()
    endif()
  endforeach()
endif()
set(wxsqlite3_missing "")
if(NOT EXISTS "${wxsqlite3_source}/src/wxsqlite3.cpp")
  if(VORAROZ_WXSQLITE3_SOURCE)
    set(wxsqlite3_missing "\n${VORAROZ_WXSQLITE3_SOURCE} holds no src/wxsqlite3.cpp (wxSQLite3's source).")
  else()
    string(CONCAT wxsqlite3_missing "\nwxSQLite3's source is not in ${source_cache} yet: "
           "scripts/wxsqlite3-source fetches it there (it enables Debian's source entries for "
           "that), or name its folder with -DVORAROZ_WXSQLITE3_SOURCE=...")
  endif()
endif()

if(voraroz_missing OR wxsqlite3_missing)
  set(install_line "")
  if(voraroz_missing)
    list(JOIN voraroz_missing " " packages)
    set(install_line "\nMissing Debian packages: ${packages} (sudo apt-get install ${packages}).")
  endif()
  message(FATAL_ERROR "The build lacks some of what it needs.${install_line}${wxsqlite3_missing}\n"
                      "scripts/install-deps installs and fetches all of it (as root or with sudo).")
endif()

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

message(STATUS "wxSQLite3's source: ${wxsqlite3_source}")
add_library(voraroz_wxsqlite3 STATIC "${wxsqlite3_source}/src/wxsqlite3.cpp")
target_include_directories(voraroz_wxsqlite3 SYSTEM PUBLIC "${wxsqlite3_source}/include")
target_compile_options(voraroz_wxsqlite3 PRIVATE -w)
# Without it, wx's headers bring window classes whose tables would need the window library.
target_compile_definitions(voraroz_wxsqlite3 PRIVATE wxUSE_GUI=0)
target_link_libraries(voraroz_wxsqlite3 PUBLIC voraroz_wx_base PkgConfig::SQLITE3)
