# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package: cpack -G DEB in a Release build tree (tools/package.sh).

# Debian's documentation of the package: the copyright file and the changelog,
# compressed as the policy asks.
set(deb_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/kestrova)
set(changelog_gz ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(
    OUTPUT ${changelog_gz}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/packaging
    COMMAND ${GZIP} -9n -c ${CMAKE_CURRENT_SOURCE_DIR}/packaging/changelog > ${changelog_gz}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/packaging/changelog
    COMMENT "Compressing the changelog")
add_custom_target(changelog ALL DEPENDS ${changelog_gz})
install(FILES packaging/copyright ${changelog_gz} DESTINATION ${deb_doc_dir})
# The help pages stand outside /usr/share/doc on purpose: the program opens
# them, and a system may leave /usr/share/doc out.
install(FILES packaging/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME kestrova)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestrova)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Kestrova developers")
set(CPACK_PACKAGE_CONTACT "Kestrova maintainers <maintainers@users.noreply.c-seed-caf5f368.example>")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_SET_DESTDIR OFF)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The Qt platform plugins (xcb, wayland) are not linked, so dpkg-shlibdeps cannot see them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "password manager keeping logins and notes in one encrypted file")
# The synopsis is the summary above; this is the long description.
set(CPACK_PACKAGE_DESCRIPTION
    "Kestrova Password Manager keeps logins, passwords and notes in one
container file under a master password. Profiles of up to fifteen
fields and a note sit in a tree of groups; groups can give new profiles
a template of field captions.
.
The window copies a value to the clipboard with a double click, opens
web addresses in the browser, generates passwords, exports the
container to text and closes itself after a set time without pointer
movement. The interface is in English and Russian.
.
New containers use Argon2id and XChaCha20-Poly1305. Containers of the
Windows program stay readable and writable in their own, weaker format.
.
The kestrova-cli command reads and changes the same files, for scripts
and backups.")

include(CPack)
