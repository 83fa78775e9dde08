# Finds PCRE2's library for 32-bit code units (libpcre2-32: the viewer's
# regular expressions match wide strings as they are) and defines the
# imported target Pcre2::Pcre2_32.
#
#   find_package(Pcre2 REQUIRED)
include(FindPackageHandleStandardArgs)
find_path(Pcre2_INCLUDE_DIR NAMES pcre2.h)
find_library(Pcre2_32_LIBRARY NAMES pcre2-32)
find_package_handle_standard_args(Pcre2 REQUIRED_VARS Pcre2_32_LIBRARY Pcre2_INCLUDE_DIR)

if(Pcre2_FOUND AND NOT TARGET Pcre2::Pcre2_32)
    add_library(Pcre2::Pcre2_32 UNKNOWN IMPORTED)
    set_target_properties(Pcre2::Pcre2_32 PROPERTIES
        IMPORTED_LOCATION "${Pcre2_32_LIBRARY}"
        INTERFACE_INCLUDE_DIRECTORIES "${Pcre2_INCLUDE_DIR}"
        INTERFACE_COMPILE_DEFINITIONS "PCRE2_CODE_UNIT_WIDTH=32")
endif()
mark_as_advanced(Pcre2_INCLUDE_DIR Pcre2_32_LIBRARY)
