# The Debian package: `cpack -G DEB` in the build folder gives
# extscan_<version>_<arch>.deb with what `cmake --install` installs, under
# /usr. The runtime dependencies come from dpkg-shlibdeps; a Korean font is
# recommended for the window's texts.
set(CPACK_PACKAGE_NAME extscan)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Peltrix Co., Ltd.")
set(CPACK_PACKAGE_CONTACT "extscan maintainers <extscan@peltrix.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "File extension analyser for folder trees")
set(CPACK_PACKAGE_DESCRIPTION
  "extscan walks a folder tree, hidden files included, groups every file by its lower-cased extension and shows per extension the number of files, their total size and a file type word. Extensions are classified as ASCII, Binary or Ignore, kept in an extension library and exported as a filter file.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "fonts-nanum | fonts-noto-cjk | fonts-unfonts-core, shared-mime-info, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.peltrix.example/")
include(CPack)
