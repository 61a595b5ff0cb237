# The Debian package: cpack -G DEB in the build folder makes klx_VERSION_ARCH.deb.

set(KLX_PACKAGE_MAINTAINER "klx maintainers <maintainers@klx.invalid>" CACHE STRING
  "The Maintainer field of the package (a placeholder until the project has one)")

set(CPACK_PACKAGE_NAME klx)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "klx developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "operator and programming tool for KLX-1RT/2RT motion controllers")
# Lines of at most 80 characters, as Debian wants them.
set(CPACK_PACKAGE_DESCRIPTION
  "A desktop tool for the KLX-1RT (one axis) and KLX-2RT (two axes) pulse-train
motion controllers: watch the axes live, jog them, run home searches and stored
programs, edit the controller's programs and parameters, move them to and from
the controller and keep them in data files (.qtd). With klxctl, the same on the
command line, and klx-sim, a simulated controller on a pseudo-terminal.
.
Common USB serial adapters (FTDI, CP210x, CH34x, PL2303) are usable by the
logged-in user without joining a group, and ModemManager leaves them alone.")
set(CPACK_PACKAGE_CONTACT "${KLX_PACKAGE_MAINTAINER}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KLX_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${KLX_PROJECT_URL}")
# The libraries' packages, from dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The desktop's look (GTK theme, Wayland) and a font for the Japanese texts.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
  "qt6-gtk-platformtheme, qt6-wayland, fonts-noto-cjk | fonts-ipafont-gothic")
# Applies the udev rule to adapters that are already plugged in.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/data/debian/postinst)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
# CPack's strip leaves the .comment and .note sections, which Debian's packages drop.
configure_file(${PROJECT_SOURCE_DIR}/cmake/klx_strip_sections.cmake.in klx_strip_sections.cmake
  @ONLY)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_BINARY_DIR}/klx_strip_sections.cmake)

# The Debian changelog, compressed as Debian installs it. The package is native (its version
# has no Debian revision), so it is changelog.gz, not changelog.Debian.gz. Its newest entry is
# this version, so a new version cannot go out without an entry.
set(klx_changelog ${PROJECT_SOURCE_DIR}/data/debian/changelog.in)
file(STRINGS ${klx_changelog} klx_changelog_top LIMIT_COUNT 1)
string(REPLACE "." "\\." klx_version_pattern ${PROJECT_VERSION})
if(NOT klx_changelog_top MATCHES "^klx \\(${klx_version_pattern}\\) ")
  message(FATAL_ERROR "${klx_changelog}: the newest entry is not version ${PROJECT_VERSION}")
endif()
configure_file(${klx_changelog} debian/changelog @ONLY)
find_program(GZIP gzip REQUIRED)
execute_process(COMMAND ${GZIP} -9nc ${CMAKE_CURRENT_BINARY_DIR}/debian/changelog
  OUTPUT_FILE ${CMAKE_CURRENT_BINARY_DIR}/debian/changelog.gz COMMAND_ERROR_IS_FATAL ANY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/debian/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

include(CPack)
