# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package: `cpack -G DEB` in the build folder (scripts/check-package.sh builds it with
# Debian's hardening flags and checks it with lintian).
# Library dependencies come from dpkg-shlibdeps; the Qt platform plugins and fonts the forms use
# are loaded at run time, so they are named by hand.
set(CPACK_PACKAGE_NAME velloran-project-manager)
set(CPACK_PACKAGE_VENDOR "Velloran Project Manager developers")
set(CPACK_PACKAGE_CONTACT "Velloran Project Manager developers <vpm@velloran-project-manager.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "change and process Motocross Madness 2 track editor projects")
set(CPACK_PACKAGE_DESCRIPTION
    "Velloran Project Manager opens a track project of the game's track editor,\n"
    "shows its scene settings and rewrites the project's scene, resource and project\n"
    "files in place: sky cube, fog, light, sun, sounds and animations. It compiles\n"
    "textures with the game maker's tool, checks the project's files, keeps a change\n"
    "log and backs the project up.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# A tool for a game's files, not a game (lintian's package-section-games-but-contains-no-game);
# the desktop entry stays in the menu's Games category.
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, fonts-urw-base35")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "wine")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${VPM_HOMEPAGE_URL}")
include(CPack)
