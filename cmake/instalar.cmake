# Installing and packaging. Two components: jogo, the game for players (the binary in games/, its
# archive in share/zembrasca/ where the binary finds it, the launcher entry, icon and manual
# page), and motor, the engine for game makers (libmotor.a, one header per module, arquivar and
# its manual page, the CMake package and the pkg-config file). cpack -G DEB makes one package of
# each: zembrasca and zembrasca-dev.
# Debian's multiarch folder when the compiler has one, so that pkg-config and CMake find the
# engine for this architecture only.
if(CMAKE_LIBRARY_ARCHITECTURE)
    set(INSTALAR_LIB lib/${CMAKE_LIBRARY_ARCHITECTURE})
else()
    set(INSTALAR_LIB lib)
endif()
set(INSTALAR_CMAKE ${INSTALAR_LIB}/cmake/Zembrasca)
# Games go apart from other programs (/usr/games in a package).
set(INSTALAR_JOGO games)

# Whoever builds the packages signs them: the maintainer field and the changelog's trailer.
set(ZEMBRASCA_MANTENEDOR "Zembrasca developers <zembrasca@example.org>" CACHE STRING
    "Maintainer of the Debian packages, as 'Name <address>'")
if(NOT ZEMBRASCA_MANTENEDOR MATCHES "^[^<>@]*[^<>@ ] <[^<>@ ]+@[^<>@ ]+\\.[^<>@ .]+>$")
    message(FATAL_ERROR "ZEMBRASCA_MANTENEDOR must read 'Name <user@host.domain>', not '${ZEMBRASCA_MANTENEDOR}'")
endif()

# The launcher icon, drawn by the asset generator at each size the icon theme takes.
set(INSTALAR_ICONES ${CMAKE_BINARY_DIR}/icones)
add_custom_command(OUTPUT ${INSTALAR_ICONES}/hicolor/256x256/apps/zembrasca.png
    COMMAND gerar_recursos --icones ${INSTALAR_ICONES}
    DEPENDS ${RECURSOS_FONTES} ${RECURSOS_CABECALHOS} ${CMAKE_SOURCE_DIR}/tools/gerar_recursos.cpp
    COMMENT "Desenhando o icone do jogo" VERBATIM)
add_custom_target(icones ALL DEPENDS ${INSTALAR_ICONES}/hicolor/256x256/apps/zembrasca.png)

# Manual pages and the changelog go compressed as Debian wants them: the most, and without the
# file's name and time so that each build makes the same bytes.
set(INSTALAR_DOCS ${CMAKE_BINARY_DIR}/pacote)
# The packaging's own revision, after the version: in the changelog and the packages.
set(INSTALAR_REVISAO 1)
configure_file(${CMAKE_SOURCE_DIR}/pacote/changelog.in ${INSTALAR_DOCS}/changelog @ONLY)
set(INSTALAR_COMPRIMIDOS)
foreach(fonte ${CMAKE_SOURCE_DIR}/pacote/zembrasca.6 ${CMAKE_SOURCE_DIR}/pacote/arquivar.1
        ${INSTALAR_DOCS}/changelog)
    get_filename_component(nome ${fonte} NAME)
    add_custom_command(OUTPUT ${INSTALAR_DOCS}/${nome}.gz
        COMMAND sh -c "gzip -9n < \"$1\" > \"$2\"" sh ${fonte} ${INSTALAR_DOCS}/${nome}.gz
        DEPENDS ${fonte} VERBATIM)
    list(APPEND INSTALAR_COMPRIMIDOS ${INSTALAR_DOCS}/${nome}.gz)
endforeach()
add_custom_target(documentos ALL DEPENDS ${INSTALAR_COMPRIMIDOS})

install(TARGETS zembrasca RUNTIME DESTINATION ${INSTALAR_JOGO} COMPONENT jogo)
install(FILES ${RECURSOS_ARQUIVO} DESTINATION share/zembrasca COMPONENT jogo)
# The launcher runs the binary by its full path (games/ is seldom on the PATH of a desktop
# session) and the pkg-config file names plain paths: the prefix is known only when installing
# (--prefix, cpack's /usr).
install(CODE "
    set(ZEMBRASCA_BINARIO \"\${CMAKE_INSTALL_PREFIX}/${INSTALAR_JOGO}/zembrasca\")
    set(destino \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/share/applications/zembrasca.desktop\")
    message(STATUS \"Installing: \${destino}\")
    configure_file(\"${CMAKE_SOURCE_DIR}/pacote/zembrasca.desktop.in\" \"\${destino}\" @ONLY)
    " COMPONENT jogo)
install(DIRECTORY ${INSTALAR_ICONES}/hicolor DESTINATION share/icons COMPONENT jogo)
install(FILES ${INSTALAR_DOCS}/zembrasca.6.gz DESTINATION share/man/man6 COMPONENT jogo)

install(TARGETS arquivar EXPORT ZembrascaAlvos RUNTIME DESTINATION bin COMPONENT motor)
install(TARGETS motor EXPORT ZembrascaAlvos ARCHIVE DESTINATION ${INSTALAR_LIB} COMPONENT motor
    INCLUDES DESTINATION include/zembrasca)
install(FILES ${INSTALAR_DOCS}/arquivar.1.gz DESTINATION share/man/man1 COMPONENT motor)
# The property tables are headers too: the named numbers come from them as the code is compiled.
foreach(cabecalho core/engine.h core/entidades.h core/tempo.h core/dados.h core/jogo.h arquivo/arquivo.h
        arquivo/plataforma.h video/video.h physics/fisica.h input/entrada.h audio/audio.h
        core/tabela.h core/tempo_tabela.h core/dados_tabela.h video/video_tabela.h
        physics/fisica_tabela.h input/entrada_tabela.h audio/audio_tabela.h)
    get_filename_component(pasta ${cabecalho} DIRECTORY)
    install(FILES ${CMAKE_SOURCE_DIR}/src/${cabecalho} DESTINATION include/zembrasca/${pasta}
        COMPONENT motor)
endforeach()
install(EXPORT ZembrascaAlvos NAMESPACE Zembrasca:: DESTINATION ${INSTALAR_CMAKE}
    FILE ZembrascaAlvos.cmake COMPONENT motor)
include(CMakePackageConfigHelpers)
configure_file(${CMAKE_SOURCE_DIR}/pacote/ZembrascaConfig.cmake.in
    ${CMAKE_BINARY_DIR}/pacote/ZembrascaConfig.cmake @ONLY)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/pacote/ZembrascaConfigVersion.cmake
    COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/pacote/ZembrascaConfig.cmake
    ${CMAKE_BINARY_DIR}/pacote/ZembrascaConfigVersion.cmake DESTINATION ${INSTALAR_CMAKE}
    COMPONENT motor)
install(CODE "
    set(ZEMBRASCA_PREFIXO \"\${CMAKE_INSTALL_PREFIX}\")
    set(ZEMBRASCA_LIB \"${INSTALAR_LIB}\")
    set(PROJECT_VERSION \"${PROJECT_VERSION}\")
    set(destino \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${INSTALAR_LIB}/pkgconfig/zembrasca.pc\")
    message(STATUS \"Installing: \${destino}\")
    configure_file(\"${CMAKE_SOURCE_DIR}/pacote/zembrasca.pc.in\" \"\${destino}\" @ONLY)
    " COMPONENT motor)

# Each package carries the licence and the changelog in its own doc folder.
foreach(par "jogo:zembrasca" "motor:zembrasca-dev")
    string(REPLACE ":" ";" par ${par})
    list(GET par 0 componente)
    list(GET par 1 pacote)
    install(FILES ${CMAKE_SOURCE_DIR}/pacote/copyright DESTINATION share/doc/${pacote}
        COMPONENT ${componente})
    install(FILES ${INSTALAR_DOCS}/changelog.gz DESTINATION share/doc/${pacote}
        RENAME changelog.Debian.gz COMPONENT ${componente})
    # The one lintian warning left: a first upload to Debian's archive closes the bug that asked
    # for the package, and these packages are made outside it, with no such bug.
    file(CONFIGURE OUTPUT ${INSTALAR_DOCS}/lintian/${pacote} CONTENT
        "# Not uploaded to Debian: there is no request-for-packaging bug to close.\n${pacote}: initial-upload-closes-no-bugs\n")
    install(FILES ${INSTALAR_DOCS}/lintian/${pacote} DESTINATION share/lintian/overrides
        COMPONENT ${componente})
endforeach()

set(CPACK_PACKAGE_NAME zembrasca)
set(CPACK_PACKAGE_VENDOR Zembrasca)
set(CPACK_PACKAGE_CONTACT "${ZEMBRASCA_MANTENEDOR}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_COMPONENTS_ALL jogo motor)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${INSTALAR_REVISAO})
set(CPACK_DEBIAN_PACKAGE_SOURCE zembrasca)
# Stripped, whatever the build type: the debug symbols stay out of the packages.
set(CPACK_STRIP_FILES ON)
# The run-time libraries come from the binaries' own links, as Debian names them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_JOGO_PACKAGE_NAME zembrasca)
set(CPACK_DEBIAN_JOGO_PACKAGE_SECTION games)
set(CPACK_DEBIAN_JOGO_DESCRIPTION [[puzzle platformer in flooded ruins
A descent into flooded ruins: a character walks, jumps, pulls levers and
steps on buttons that move stone blocks, opens chests for keys and doors with
them, through three rooms and a final room with two endings. A hard landing
or a dead end drains its strength; the level can be restarted at any time.
Keyboard and gamepad; plays from scripts and records play for replays.]])
set(CPACK_DEBIAN_MOTOR_PACKAGE_NAME zembrasca-dev)
set(CPACK_DEBIAN_MOTOR_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_MOTOR_DESCRIPTION [[2D game engine of Zembrasca - development files
A small 2D game engine in C++ on SFML, Bullet and liblzma: drawing with
layers, particles and a camera, rigid bodies in a plane, keyboard, mouse and
joystick input, streamed music and sounds, and an encrypted, xz-compressed
resource archive. This package holds the engine as a static library with its
headers, a CMake package and a pkg-config file, and arquivar, the tool that
packs and checks resource archives.]])
# A static library: what links it needs the libraries' development packages.
set(CPACK_DEBIAN_MOTOR_PACKAGE_DEPENDS
    "libsfml-dev (>= 2.5), libbullet-dev, liblzma-dev, libssl-dev, libopenal-dev, libgl-dev, libx11-dev, libxrandr-dev, g++, cmake")
include(CPack)

# The install, the example built on it and the packages, checked as a user meets them. Not in
# the sanitizer builds: the example would link an instrumented library without the runtime.
if(NOT MOTOR_SANITIZE AND NOT MOTOR_TSAN)
    add_test(NAME Instalacao.InstalaEmpacotaEJoga
        COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/testar_instalacao.sh ${CMAKE_BINARY_DIR})
    set_tests_properties(Instalacao.InstalaEmpacotaEJoga PROPERTIES TIMEOUT 300)
endif()
