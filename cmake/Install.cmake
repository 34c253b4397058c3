# Where the game's data is in a build tree and once installed, the install rules and the
# Debian package (cpack, or the "package" target).

include(GNUInstallDirs)
set(MAHJONG_APP_ID com.tarnwick.Mahjong)
set(MAHJONG_DATA_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/mahjong)
# The CJK face of the game's text is too big to keep in the repository: the build's data
# folder and the installed one link to Debian's font package (a dependency of the .deb).
set(MAHJONG_CJK_TEXT_FONT /usr/share/fonts/truetype/wqy/wqy-microhei.ttc CACHE FILEPATH
  "The CJK text face linked into the data folder")
if(NOT EXISTS ${MAHJONG_CJK_TEXT_FONT})
  message(WARNING "${MAHJONG_CJK_TEXT_FONT} is missing: the data folder has no CJK face (install fonts-wqy-microhei, or run scripts/setup.sh)")
endif()

# The build tree's data folder, <build>/data: links to the shipped data of the repository
# and to the font above, and a link to it beside the game, where the game looks first.
# Nothing is written into the source tree. Only links are ever removed here.
set(MAHJONG_BUILD_DATA_DIR ${CMAKE_BINARY_DIR}/data)
file(MAKE_DIRECTORY ${MAHJONG_BUILD_DATA_DIR}/fonts)
foreach(folder IN ITEMS ${MAHJONG_BUILD_DATA_DIR} ${MAHJONG_BUILD_DATA_DIR}/fonts)
  file(GLOB stale LIST_DIRECTORIES true ${folder}/*)
  foreach(entry IN LISTS stale)
    if(IS_SYMLINK ${entry})
      file(REMOVE ${entry})
    endif()
  endforeach()
endforeach()
file(GLOB shipped CONFIGURE_DEPENDS LIST_DIRECTORIES true RELATIVE ${PROJECT_SOURCE_DIR}/data ${PROJECT_SOURCE_DIR}/data/*)
foreach(entry IN LISTS shipped)
  if(NOT entry STREQUAL "fonts")
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/data/${entry} ${MAHJONG_BUILD_DATA_DIR}/${entry} SYMBOLIC)
  endif()
endforeach()
file(GLOB shipped_fonts CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/data/fonts
  ${PROJECT_SOURCE_DIR}/data/fonts/*.ttf ${PROJECT_SOURCE_DIR}/data/fonts/*.otf)
foreach(font IN LISTS shipped_fonts)
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/data/fonts/${font} ${MAHJONG_BUILD_DATA_DIR}/fonts/${font} SYMBOLIC)
endforeach()
get_filename_component(cjk_font_name ${MAHJONG_CJK_TEXT_FONT} NAME)
if(EXISTS ${MAHJONG_CJK_TEXT_FONT})
  file(CREATE_LINK ${MAHJONG_CJK_TEXT_FONT} ${MAHJONG_BUILD_DATA_DIR}/fonts/${cjk_font_name} SYMBOLIC)
endif()
if(TARGET mahjong)
  get_target_property(game_folder mahjong BINARY_DIR)
  file(CREATE_LINK ${MAHJONG_BUILD_DATA_DIR} ${game_folder}/data SYMBOLIC)
endif()

# The installed game finds its data from its own folder first, so an installed tree may be
# moved (a scratch root, a .deb unpacked anywhere); the full path is the fallback.
file(RELATIVE_PATH installed_data_relative ${CMAKE_INSTALL_FULL_BINDIR}
  ${CMAKE_INSTALL_PREFIX}/${MAHJONG_DATA_INSTALL_DIR})
if(TARGET mahjong_app_options)
  target_compile_definitions(mahjong_app_options PRIVATE
    MAHJONG_INSTALLED_DATA_RELATIVE="${installed_data_relative}"
    MAHJONG_INSTALLED_DATA_DIR="${CMAKE_INSTALL_PREFIX}/${MAHJONG_DATA_INSTALL_DIR}")
endif()

# What is installed: the game, the designers' tool, the data, and what a desktop needs to
# show the game (the entry, the icon, the AppStream metainfo).
foreach(program IN ITEMS mahjong mahjong-tool)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()
# The Latin faces are the very files of Debian's fonts-dejavu-core: where the machine has
# the same files, the installed data links to them as it does to the CJK face (and the
# package depends on that font package), so the package does not carry them twice.
set(MAHJONG_LINKED_FONTS ${MAHJONG_CJK_TEXT_FONT})
set(MAHJONG_FONT_PACKAGES fonts-wqy-microhei)
set(unlinked_fonts "")
foreach(font IN LISTS shipped_fonts)
  set(system_font /usr/share/fonts/truetype/dejavu/${font})
  if(font MATCHES "^DejaVu" AND EXISTS ${system_font})
    file(SHA256 ${PROJECT_SOURCE_DIR}/data/fonts/${font} shipped_hash)
    file(SHA256 ${system_font} system_hash)
    if(shipped_hash STREQUAL system_hash)
      list(APPEND MAHJONG_LINKED_FONTS ${system_font})
      list(APPEND unlinked_fonts PATTERN ${font} EXCLUDE)
      set(MAHJONG_FONT_PACKAGES "fonts-dejavu-core, fonts-wqy-microhei")
    endif()
  endif()
endforeach()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/ DESTINATION ${MAHJONG_DATA_INSTALL_DIR}
  PATTERN ".gitignore" EXCLUDE
  ${unlinked_fonts}
  PATTERN "${cjk_font_name}" EXCLUDE)  # an older build copied it into the source tree
# A link to a font package's face is relative when the prefix shares the face's top folder
# (/usr for the package and /usr/local), as Debian wants a link within /usr, so it resolves
# inside the root the tree is installed into (DESTDIR, the package's root); under another top
# folder (a prefix in the user's home) it is absolute, so the tree may still be moved. It is
# worked out when installing, from the prefix of that install.
foreach(font IN LISTS MAHJONG_LINKED_FONTS)
  get_filename_component(font_name ${font} NAME)
  install(CODE "
    set(font_folder \"\${CMAKE_INSTALL_PREFIX}/${MAHJONG_DATA_INSTALL_DIR}/fonts\")
    string(REGEX MATCH \"^/[^/]+\" prefix_top \"\${CMAKE_INSTALL_PREFIX}\")
    string(REGEX MATCH \"^/[^/]+\" font_top \"${font}\")
    set(font_target \"${font}\")
    if(prefix_top AND prefix_top STREQUAL font_top)
      file(RELATIVE_PATH font_target \"\${font_folder}\" \"${font}\")
    endif()
    set(font_link \"\$ENV{DESTDIR}\${font_folder}/${font_name}\")
    message(STATUS \"Installing: \${font_link} -> \${font_target}\")
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${font_folder}\")
    file(CREATE_LINK \"\${font_target}\" \"\${font_link}\" SYMBOLIC)")
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${MAHJONG_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The desktop's icon is the game's own application icon: a link to it in the data folder.
install(CODE "
  set(icon_folder \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/icons/hicolor/512x512/apps\")
  file(MAKE_DIRECTORY \"\${icon_folder}\")
  message(STATUS \"Installing: \${icon_folder}/${MAHJONG_APP_ID}.png -> ../../../../mahjong/UI/AppIcon.png\")
  file(CREATE_LINK ../../../../mahjong/UI/AppIcon.png \"\${icon_folder}/${MAHJONG_APP_ID}.png\" SYMBOLIC)")
configure_file(${PROJECT_SOURCE_DIR}/packaging/${MAHJONG_APP_ID}.metainfo.xml
  ${CMAKE_BINARY_DIR}/packaging/${MAHJONG_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${MAHJONG_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The README with the pages it links to, so its links resolve where it is installed (the
# pictures stay in the source tree: the pages read without them).
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
file(GLOB doc_pages ${PROJECT_SOURCE_DIR}/docs/*.md)
install(FILES ${doc_pages} DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)
install(FILES ${PROJECT_SOURCE_DIR}/tools/assetgen/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR}/tools/assetgen)
# The licences of everything the package holds, and the manual pages of both programs,
# compressed as Debian installs them (gzip -n: no name or time inside, the same bytes each build).
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
find_program(MAHJONG_GZIP gzip REQUIRED)
set(man_pages "")
foreach(page IN ITEMS mahjong.6 mahjong-tool.6)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/man/${page} ${CMAKE_BINARY_DIR}/packaging/man/${page} @ONLY)
  set(gz ${CMAKE_BINARY_DIR}/packaging/man/${page}.gz)
  add_custom_command(OUTPUT ${gz}
    COMMAND ${MAHJONG_GZIP} -9 -n -c ${CMAKE_BINARY_DIR}/packaging/man/${page} > ${gz}
    DEPENDS ${CMAKE_BINARY_DIR}/packaging/man/${page} ${PROJECT_SOURCE_DIR}/packaging/man/${page}
    VERBATIM)
  list(APPEND man_pages ${gz})
  install(FILES ${gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endforeach()
add_custom_target(man_pages ALL DEPENDS ${man_pages})

# The Debian package "mahjong". Its library dependencies are read from the programs
# (dpkg-shlibdeps); the font is named here.
set(MAHJONG_PACKAGE_MAINTAINER "The Mahjong developers <mahjong@tarnwick.invalid>" CACHE STRING
  "The maintainer written into the Debian package")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME mahjong)
set(CPACK_PACKAGE_VENDOR Tarnwick)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Mahjong solitaire puzzle game")
set(CPACK_PACKAGE_DESCRIPTION "Clear boards of stacked tiles by touching pairs of matching free
tiles, free gummy bears, pack honey tiles, open wrapped tiles, beat the clock, and earn up to
three stars on levels grouped into maps of 60. Includes mahjong-tool, which inspects, deals,
solves and validates level files.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${MAHJONG_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS ${MAHJONG_FONT_PACKAGES})
# xz packs the programs and the text files (levels, maps) tighter than gzip.
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR}/package)
include(CPack)
