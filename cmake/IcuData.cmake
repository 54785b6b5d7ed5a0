# What the static link takes of ICU: the items of its data that cmake/icu_items.txt lists, and none
# of the code cmake/icu_unreached.txt names. Included by Requirements.cmake once the static archives
# are found; sets VD_ICU_DATA (what to link for the data) and VD_ICU_TRAPS_SOURCE (a source of the
# program, empty when the list does not fit this ICU).

option(VALDRUNE_ICU_DATA_CUT "Link only the items of ICU's data listed in cmake/icu_items.txt" ON)
option(VALDRUNE_ICU_TRAPS "Leave out the ICU code listed in cmake/icu_unreached.txt" ON)

set(VD_ICU_DIR ${PROJECT_BINARY_DIR}/icu_data)
set(VD_ICU_VERSION "${ICU_icu-uc_VERSION}")
string(REGEX MATCH "^[0-9]+" VD_ICU_MAJOR "${VD_ICU_VERSION}")
if(CMAKE_CXX_BYTE_ORDER STREQUAL "BIG_ENDIAN")
  set(VD_ICU_DATA_NAME icudt${VD_ICU_MAJOR}b)
else()
  set(VD_ICU_DATA_NAME icudt${VD_ICU_MAJOR}l)
endif()

# The data: 31 MB, of which the calendar reads one zone. icupkg and genccode come with Debian's
# icu-devtools; without them the whole of Debian's data archive is linked.
set(VD_ICU_DATA ${VD_ICUDATA_ARCHIVE})
find_program(VD_ICUPKG icupkg PATHS /usr/sbin /usr/local/sbin)
find_program(VD_GENCCODE genccode PATHS /usr/sbin /usr/local/sbin)
find_program(VD_GENRB genrb)
if(NOT VALDRUNE_ICU_DATA_CUT)
  message(STATUS "ICU data: all of it (VALDRUNE_ICU_DATA_CUT is OFF)")
elseif(NOT VD_ICUPKG OR NOT VD_GENCCODE OR NOT VD_GENRB OR NOT CMAKE_OBJCOPY OR NOT VD_ICU_MAJOR)
  message(NOTICE "ICU data: all of it, 31 MB, linked into the program: icupkg, genccode or genrb is "
          "missing (apt-get install -y icu-devtools cuts it to the items of cmake/icu_items.txt)")
else()
  # The sources the list builds items from (an item followed by a file name).
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               ${PROJECT_SOURCE_DIR}/cmake/icu_items.txt)
  file(STRINGS ${PROJECT_SOURCE_DIR}/cmake/icu_items.txt lines REGEX "^[^#]*[^ #]+[ \t]+[^ #]+")
  set(sources "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "#.*" "" line "${line}")
    separate_arguments(fields UNIX_COMMAND "${line}")
    list(GET fields 1 source)
    list(APPEND sources ${PROJECT_SOURCE_DIR}/cmake/${source})
  endforeach()
  set(obj ${VD_ICU_DIR}/${VD_ICU_DATA_NAME}_dat.o)
  add_custom_command(
    OUTPUT ${obj}
    COMMAND ${CMAKE_COMMAND} -DARCHIVE=${VD_ICUDATA_ARCHIVE} -DITEMS=${PROJECT_SOURCE_DIR}/cmake/icu_items.txt
            -DNAME=${VD_ICU_DATA_NAME} -DENTRY=icudt${VD_ICU_MAJOR} -DOUT=${VD_ICU_DIR} -DAR=${CMAKE_AR}
            -DOBJCOPY=${CMAKE_OBJCOPY} -DICUPKG=${VD_ICUPKG} -DGENCCODE=${VD_GENCCODE}
            -DGENRB=${VD_GENRB} -DCXX=${CMAKE_CXX_COMPILER} -P ${PROJECT_SOURCE_DIR}/cmake/MakeIcuData.cmake
    DEPENDS ${PROJECT_SOURCE_DIR}/cmake/icu_items.txt ${PROJECT_SOURCE_DIR}/cmake/MakeIcuData.cmake
            ${VD_ICUDATA_ARCHIVE} ${sources}
    COMMENT "Cutting ICU's data to the items of cmake/icu_items.txt"
    VERBATIM)
  set_source_files_properties(${obj} PROPERTIES EXTERNAL_OBJECT TRUE GENERATED TRUE)
  add_library(vd_icudata STATIC ${obj})
  set_target_properties(vd_icudata PROPERTIES LINKER_LANGUAGE CXX ARCHIVE_OUTPUT_DIRECTORY ${VD_ICU_DIR})
  set(VD_ICU_DATA vd_icudata)
  message(STATUS "ICU data: the items of cmake/icu_items.txt")
endif()

# The code: ucal_open's object file refers to TimeZone, whose object refers to number formatting,
# which brings collation and break iteration, and so on, 1.8 MB of code the calendar never runs.
# The program defines those entry points itself, as traps; a probe that opens the calendar the
# way the program does must link with them (no member of ICU's archives pulled in beside them).
set(VD_ICU_TRAPS_SOURCE "")
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/cmake/icu_unreached.txt)
if(NOT VALDRUNE_ICU_TRAPS)
  message(STATUS "ICU code: all that ucal_open refers to (VALDRUNE_ICU_TRAPS is OFF)")
elseif(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  file(STRINGS ${PROJECT_SOURCE_DIR}/cmake/icu_unreached.txt lines)
  set(traps "// Made by cmake/IcuData.cmake from cmake/icu_unreached.txt: ICU code this program never
// reaches, each entry point a trap that names it.

#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

[[noreturn]] void Reached(const char* symbol) {
  const char* parts[] = {\"valdrune: ICU's \", symbol,
                         \" was called, which this build left out (cmake/icu_unreached.txt)\\n\"};
  for (const char* part : parts) {
    if (write(STDERR_FILENO, part, std::strlen(part)) < 0) break;
  }
  std::abort();
}

}  // namespace
")
  set(n 0)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "#.*" "" line "${line}")
    string(STRIP "${line}" symbol)
    if(symbol)
      string(APPEND traps "
void vd_icu_unreached_${n}() __asm__(\"${symbol}\");
void vd_icu_unreached_${n}() { Reached(\"${symbol}\"); }
")
      math(EXPR n "${n} + 1")
    endif()
  endforeach()
  set(gen ${VD_ICU_DIR}/icu_unreached.cpp)
  file(CONFIGURE OUTPUT ${gen} CONTENT "${traps}" @ONLY)
  # Probed again whenever the list or ICU changes.
  string(MD5 key "${traps}${VD_ICUI18N_ARCHIVE}${VD_ICUUC_ARCHIVE}${VD_ICU_VERSION}")
  set(fit VD_ICU_TRAPS_FIT_${key})
  if(NOT DEFINED ${fit})
    try_compile(${fit} ${VD_ICU_DIR}/probe
                SOURCES ${PROJECT_SOURCE_DIR}/cmake/icu_probe.cpp ${gen}
                CMAKE_FLAGS "-DINCLUDE_DIRECTORIES=${ICU_INCLUDE_DIRS}"
                LINK_OPTIONS -static
                LINK_LIBRARIES ${VD_ICUI18N_ARCHIVE} ${VD_ICUUC_ARCHIVE} ${VD_ICUDATA_ARCHIVE}
                               ${CMAKE_DL_LIBS} pthread
                OUTPUT_VARIABLE log)
    if(NOT ${fit})
      file(WRITE ${VD_ICU_DIR}/probe.log "${log}")
    endif()
  endif()
  if(${fit})
    set(VD_ICU_TRAPS_SOURCE ${gen})
    message(STATUS "ICU code: without what cmake/icu_unreached.txt lists (${n} entry points)")
  else()
    message(NOTICE "ICU code: all that ucal_open refers to, 1.8 MB more: cmake/icu_unreached.txt does "
            "not fit ICU ${VD_ICU_VERSION} (see ${VD_ICU_DIR}/probe.log)")
  endif()
endif()
