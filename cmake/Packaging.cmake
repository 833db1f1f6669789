# The Debian package, made by `cpack -G DEB` in a build folder (scripts/package.sh does it all):
# sorvane_<version>_<arch>.deb. Its dependencies on libraries are read from the programs by
# dpkg-shlibdeps; what they load by name at run time is added by hand.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sorvane)
set(CPACK_PACKAGE_VENDOR "Les auteurs de Sorvane")
set(CPACK_PACKAGE_CONTACT "Les auteurs de Sorvane")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "listing of a folder to a text file, an HTML file or a window (in French)")
# The summary is the description's first line; this is the rest.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Sorvane writes the listing of a folder: pick a folder in the tree, type a
wildcard mask and choose a text file, an HTML file or a list in a window,
with file sizes, dates and the playing time of tracks and films (MP3, WMA,
WAV, FLAC, Ogg, AAC, MP4, Matroska, AVI, AIFF), for the folder or for each
of its sub-folders. Its interface is in French.
.
The command sorvane-liste writes the same listings from scripts.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's translations make its dialogs French; the MIME database tells the program that opens a
# finished listing.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, shared-mime-info")
include(CPack)
