# Run by cpack before it packages.

# The development package needs the static libraries of a second build tree,
# which packaging/build-debs.sh passes in CPACK_INSTALL_CMAKE_PROJECTS (four
# fields per tree).
list(LENGTH CPACK_INSTALL_CMAKE_PROJECTS fields)
if(fields LESS 8)
    message(FATAL_ERROR "The packages need a shared and a static build: build them with packaging/build-debs.sh")
endif()

# Each package's summary is the first line of its own description. CPack puts
# the project's summary in front of every description unless it is CPack's
# default one.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CPACK_DEFAULT_PACKAGE_DESCRIPTION_SUMMARY}")
