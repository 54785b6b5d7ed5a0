# Say plainly which Debian package is missing instead of failing deep in the build
# (tools/packages/ lists them; make run and make test install them).
find_package(PkgConfig)
if(PKG_CONFIG_FOUND)
  pkg_check_modules(NCURSESW IMPORTED_TARGET ncursesw)
endif()
if(NOT NCURSESW_FOUND)
  message(FATAL_ERROR "ncursesw not found: install it with  apt-get install -y libncurses-dev pkg-config")
endif()
# The program links ncursesw and terminfo statically where Debian ships the archives (it does, in
# libncurses-dev): a report from the command line then loads no terminal library at all, and the
# loader has far fewer symbols to bind at start-up.
add_library(vd_ncursesw INTERFACE)
find_library(VD_NCURSESW_ARCHIVE NAMES libncursesw.a)
find_library(VD_TINFO_ARCHIVE NAMES libtinfo.a)
if(VALDRUNE_STATIC_RUNTIME AND VD_NCURSESW_ARCHIVE AND VD_TINFO_ARCHIVE)
  target_include_directories(vd_ncursesw INTERFACE ${NCURSESW_INCLUDE_DIRS})
  target_compile_options(vd_ncursesw INTERFACE ${NCURSESW_CFLAGS_OTHER})
  target_link_libraries(vd_ncursesw INTERFACE ${VD_NCURSESW_ARCHIVE} ${VD_TINFO_ARCHIVE})
else()
  target_link_libraries(vd_ncursesw INTERFACE PkgConfig::NCURSESW)
endif()
# The tests and the benchmarks are built when their libraries are installed, or when asked for
# (make test, make bench); the program needs neither.
find_package(GTest QUIET)
option(VALDRUNE_TESTS "Build the tests (default: when GoogleTest is installed)" ${GTest_FOUND})
if(VALDRUNE_TESTS AND NOT GTest_FOUND)
  message(FATAL_ERROR "GoogleTest not found: install it with  apt-get install -y libgtest-dev libgmock-dev")
endif()
find_package(benchmark QUIET)
option(VALDRUNE_BENCH "Build the benchmarks (default: when Google Benchmark is installed)" ${benchmark_FOUND})
if(VALDRUNE_BENCH AND NOT benchmark_FOUND)
  message(FATAL_ERROR "Google Benchmark not found: install it with  apt-get install -y libbenchmark-dev")
endif()

# The time-zone database is read through Abseil's time library, linked statically: only the
# parts the program calls are taken, and nothing is loaded at start-up.
set(VD_ABSL_TIME_PARTS time time_zone civil_time strings strings_internal int128 base
    raw_logging_internal spinlock_wait throw_delegate)
set(VD_ABSL_TIME_ARCHIVES "")
foreach(part IN LISTS VD_ABSL_TIME_PARTS)
  find_library(VD_ABSL_${part} NAMES libabsl_${part}.a)
  if(NOT VD_ABSL_${part})
    message(FATAL_ERROR "Abseil's time library (libabsl_${part}.a) not found: install it with  apt-get install -y libabsl-dev")
  endif()
  list(APPEND VD_ABSL_TIME_ARCHIVES ${VD_ABSL_${part}})
endforeach()
find_path(VD_ABSL_INCLUDE absl/time/time.h)
add_library(vd_absl_time INTERFACE)
target_include_directories(vd_absl_time SYSTEM INTERFACE ${VD_ABSL_INCLUDE})
target_link_libraries(vd_absl_time INTERFACE -Wl,--start-group ${VD_ABSL_TIME_ARCHIVES} -Wl,--end-group)

# The Hijri date comes from ICU's Umm al-Qura calendar. The program links it statically where
# Debian ships the archives (libicu-dev does): the shared libraries would bring the C++ runtime
# back and cost about a millisecond at every start, the archives a few microseconds.
if(PKG_CONFIG_FOUND)
  pkg_check_modules(ICU IMPORTED_TARGET icu-i18n icu-uc)
endif()
if(NOT ICU_FOUND)
  message(FATAL_ERROR "ICU not found: install it with  apt-get install -y libicu-dev pkg-config")
endif()
add_library(vd_icu INTERFACE)
find_library(VD_ICUI18N_ARCHIVE NAMES libicui18n.a)
find_library(VD_ICUUC_ARCHIVE NAMES libicuuc.a)
find_library(VD_ICUDATA_ARCHIVE NAMES libicudata.a)
set(VD_ICU_TRAPS_SOURCE "")
if(VALDRUNE_STATIC_RUNTIME AND VD_ICUI18N_ARCHIVE AND VD_ICUUC_ARCHIVE AND VD_ICUDATA_ARCHIVE)
  # Of ICU's 31 MB of data and 2.6 MB of code, only what the calendar uses (cmake/IcuData.cmake).
  include(${CMAKE_CURRENT_LIST_DIR}/IcuData.cmake)
  target_include_directories(vd_icu SYSTEM INTERFACE ${ICU_INCLUDE_DIRS})
  target_link_libraries(vd_icu INTERFACE ${VD_ICUI18N_ARCHIVE} ${VD_ICUUC_ARCHIVE}
                        ${VD_ICU_DATA} ${CMAKE_DL_LIBS} pthread)
else()
  target_link_libraries(vd_icu INTERFACE PkgConfig::ICU)
endif()

# An INTERFACE library TARGET for the pkg-config MODULES (found as PREFIX_...), or a plain word
# of which Debian packages (DEBIAN, with pkg-config) to install, naming WHAT is missing. With
# VALDRUNE_STATIC_RUNTIME and every one of the ARCHIVES found (each CACHE_VARIABLE:NAME[,NAME...],
# as find_library looks for it), the target links those archives in their order, then LIBS;
# else the shared libraries pkg-config names.
function(vd_pkg_library target prefix)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "WHAT" "MODULES;DEBIAN;ARCHIVES;LIBS")
  if(PKG_CONFIG_FOUND)
    pkg_check_modules(${prefix} IMPORTED_TARGET ${arg_MODULES})
  endif()
  if(NOT ${prefix}_FOUND)
    list(JOIN arg_DEBIAN " " packages)
    message(FATAL_ERROR "${arg_WHAT} not found: install it with  apt-get install -y ${packages} pkg-config")
  endif()
  add_library(${target} INTERFACE)
  set(archives "")
  set(all_found ON)
  foreach(entry IN LISTS arg_ARCHIVES)
    string(REPLACE ":" ";" parts "${entry}")
    list(POP_FRONT parts variable)
    string(REPLACE "," ";" names "${parts}")
    find_library(${variable} NAMES ${names})
    if(NOT ${variable})
      set(all_found OFF)
    endif()
    list(APPEND archives ${${variable}})
  endforeach()
  if(VALDRUNE_STATIC_RUNTIME AND arg_ARCHIVES AND all_found)
    target_include_directories(${target} SYSTEM INTERFACE ${${prefix}_INCLUDE_DIRS})
    target_link_libraries(${target} INTERFACE ${archives} ${arg_LIBS})
  else()
    target_link_libraries(${target} INTERFACE PkgConfig::${prefix})
  endif()
endfunction()

# The positions of the Moon and the Sun for the new crescent come from ERFA (the open SOFA).
# Debian's liberfa-dev ships the archive: linked statically it adds only the routines used, and
# nothing to load at start-up.
vd_pkg_library(vd_erfa ERFA WHAT ERFA MODULES erfa DEBIAN liberfa-dev
               ARCHIVES VD_ERFA_ARCHIVE:liberfa.a LIBS m)

# The reminders reach the desktop's notifications through sd-bus (libsystemd), a shared library
# only: valdrune-remind alone links it.
vd_pkg_library(vd_sdbus SYSTEMD WHAT libsystemd MODULES libsystemd DEBIAN libsystemd-dev)

# The symbol pictures of terminals without graphics are drawn by chafa (with GLib under it), in
# the helper program valdrune-symbols alone, linked statically where Debian ships the archives
# (libchafa-dev and libglib2.0-dev do).
vd_pkg_library(vd_chafa CHAFA WHAT chafa MODULES chafa DEBIAN libchafa-dev libglib2.0-dev
               ARCHIVES VD_CHAFA_ARCHIVE:libchafa.a VD_GLIB_ARCHIVE:libglib-2.0.a
                        VD_PCRE2_ARCHIVE:libpcre2-8.a
               LIBS pthread m)

# PNG files of the graphics screens are written by libpng, linked statically where Debian ships
# the archives (libpng-dev does, with zlib's).
vd_pkg_library(vd_png PNG WHAT libpng MODULES libpng DEBIAN libpng-dev
               ARCHIVES VD_PNG_ARCHIVE:libpng16.a,libpng.a VD_Z_ARCHIVE:libz.a LIBS m)
