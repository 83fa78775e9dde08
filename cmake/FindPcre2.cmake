# Finds PCRE2's libraries for 32-bit code units (libpcre2-32: the viewer's
# regular expressions match wide strings as they are) and for 8-bit ones
# (libpcre2-8: the same expressions match a file's UTF-8 bytes) and defines
# the imported targets Pcre2::Pcre2_32 and Pcre2::Pcre2_8. Both set no
# default code unit width (PCRE2_CODE_UNIT_WIDTH=0): a source names its
# width in every call, so one source may use both.
#
#   find_package(Pcre2 REQUIRED)
include(FindPackageHandleStandardArgs)
find_path(Pcre2_INCLUDE_DIR NAMES pcre2.h)
find_library(Pcre2_32_LIBRARY NAMES pcre2-32)
find_library(Pcre2_8_LIBRARY NAMES pcre2-8)
find_package_handle_standard_args(Pcre2 REQUIRED_VARS Pcre2_32_LIBRARY Pcre2_8_LIBRARY Pcre2_INCLUDE_DIR)

foreach(width 32 8)
    if(Pcre2_FOUND AND NOT TARGET Pcre2::Pcre2_${width})
        add_library(Pcre2::Pcre2_${width} UNKNOWN IMPORTED)
        set_target_properties(Pcre2::Pcre2_${width} PROPERTIES
            IMPORTED_LOCATION "${Pcre2_${width}_LIBRARY}"
            INTERFACE_INCLUDE_DIRECTORIES "${Pcre2_INCLUDE_DIR}"
            INTERFACE_COMPILE_DEFINITIONS "PCRE2_CODE_UNIT_WIDTH=0")
    endif()
endforeach()
mark_as_advanced(Pcre2_INCLUDE_DIR Pcre2_32_LIBRARY Pcre2_8_LIBRARY)
