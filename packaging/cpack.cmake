# The Debian package, kinetra_<version>_<arch>.deb, made by CPack's DEB
# generator from the install rules (packaging/CMakeLists.txt):
#   cpack -G DEB --config <build>/CPackConfig.cmake   (scripts/deb-build.sh)
# Its version is the project's; its dependencies are computed from the shared
# libraries the programs link (dpkg-shlibdeps).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kinetra)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${KINETRA_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "self-paced tutorial on classical mechanics")
# The long description; CPack puts the summary above it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Kinetra teaches classical mechanics to students who meet it for the first
time: Newton's laws of motion, rotation motion and the rigid body, each lesson
a page of text with its formulas and an animated example, and sixteen
multiple-choice problems, each judged on the spot and each with a worked
explanation. It is used with the keyboard only.
.
The package also holds kinetra-headless, which runs the tutorial without a
window on a virtual clock, with keys from a script, writing screenshots and a
log.")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${KINETRA_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_SOURCE_GENERATOR "")
include(CPack)
