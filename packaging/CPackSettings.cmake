# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package: `make package` configures a build with CMAKE_INSTALL_PREFIX=/usr and runs cpack.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sheetlark)
set(CPACK_PACKAGE_VENDOR "the Sheetlark developers")
set(CPACK_PACKAGE_CONTACT "Sheetlark developers <developers@sheetlark.org>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "patch sheets for the BOSS Micro BR recorder")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
if(NOT CPACK_PACKAGE_DIRECTORY)
  set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)
endif()
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Sheetlark developers <developers@sheetlark.org>")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://github.com/sheetlark/sheetlark")
# CPack puts the summary above this text as the synopsis, indents its lines and marks the empty one.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Sheetlark reads the effect patches that a BOSS Micro BR digital recorder keeps
in Effects3.br1 on its SD card and shows every setting of a patch as a
plain-text patch sheet, in the recorder's own names and units.

The package holds the desktop window sheetlark, which finds the recorder's
card by its volume label, compares and finds patches and prints their sheets;
sheetlark-print, which prints the same sheets for scripts, printers and
archives; and sheetlark-snapshot, which keeps dated copies of a card's patches.")

include(CPack)
