# Installing and packaging. Two components: jogo, the game for players (the binary, its archive
# in share/zembrasca/ where the binary finds it, the launcher entry and icon), and motor, the
# engine for game makers (libmotor.a, one header per module, arquivar, the CMake package and the
# pkg-config file). cpack -G DEB makes one package of each: zembrasca and zembrasca-dev.
set(INSTALAR_CMAKE lib/cmake/Zembrasca)

# The launcher icon, drawn by the asset generator at each size the icon theme takes.
set(INSTALAR_ICONES ${CMAKE_BINARY_DIR}/icones)
add_custom_command(OUTPUT ${INSTALAR_ICONES}/hicolor/256x256/apps/zembrasca.png
    COMMAND gerar_recursos --icones ${INSTALAR_ICONES}
    DEPENDS ${RECURSOS_FONTES} ${RECURSOS_CABECALHOS} ${CMAKE_SOURCE_DIR}/tools/gerar_recursos.cpp
    COMMENT "Desenhando o icone do jogo" VERBATIM)
add_custom_target(icones ALL DEPENDS ${INSTALAR_ICONES}/hicolor/256x256/apps/zembrasca.png)

install(TARGETS zembrasca RUNTIME DESTINATION bin COMPONENT jogo)
install(FILES ${RECURSOS_ARQUIVO} DESTINATION share/zembrasca COMPONENT jogo)
# The launcher runs the binary by its full path: ~/.local/bin, say, need not be on the PATH of a
# desktop session. The prefix is known only when installing (--prefix, cpack's /usr).
install(CODE "
    set(ZEMBRASCA_BINARIO \"\${CMAKE_INSTALL_PREFIX}/bin/zembrasca\")
    set(destino \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/share/applications/zembrasca.desktop\")
    message(STATUS \"Installing: \${destino}\")
    configure_file(\"${CMAKE_SOURCE_DIR}/pacote/zembrasca.desktop.in\" \"\${destino}\" @ONLY)
    " COMPONENT jogo)
install(DIRECTORY ${INSTALAR_ICONES}/hicolor DESTINATION share/icons COMPONENT jogo)

install(TARGETS arquivar EXPORT ZembrascaAlvos RUNTIME DESTINATION bin COMPONENT motor)
install(TARGETS motor EXPORT ZembrascaAlvos ARCHIVE DESTINATION lib COMPONENT motor
    INCLUDES DESTINATION include/zembrasca)
foreach(cabecalho core/engine.h core/entidades.h core/tempo.h core/dados.h arquivo/arquivo.h
        arquivo/plataforma.h video/video.h physics/fisica.h input/entrada.h audio/audio.h)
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
configure_file(${CMAKE_SOURCE_DIR}/pacote/zembrasca.pc.in ${CMAKE_BINARY_DIR}/pacote/zembrasca.pc
    @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/pacote/ZembrascaConfig.cmake
    ${CMAKE_BINARY_DIR}/pacote/ZembrascaConfigVersion.cmake DESTINATION ${INSTALAR_CMAKE}
    COMPONENT motor)
install(FILES ${CMAKE_BINARY_DIR}/pacote/zembrasca.pc DESTINATION lib/pkgconfig COMPONENT motor)

set(CPACK_PACKAGE_NAME zembrasca)
set(CPACK_PACKAGE_VENDOR Zembrasca)
set(CPACK_PACKAGE_CONTACT "Zembrasca <zembrasca@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Puzzle platformer in flooded ruins, and its 2D engine")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_COMPONENTS_ALL jogo motor)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The run-time libraries come from the binaries' own links, as Debian names them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_JOGO_PACKAGE_NAME zembrasca)
set(CPACK_COMPONENT_JOGO_DESCRIPTION
    "A character walks, jumps and pulls levers through three rooms of flooded ruins to one of\n two endings.")
set(CPACK_DEBIAN_MOTOR_PACKAGE_NAME zembrasca-dev)
set(CPACK_DEBIAN_MOTOR_PACKAGE_SECTION libdevel)
set(CPACK_COMPONENT_MOTOR_DESCRIPTION
    "The engine as a static library with its headers, CMake package, pkg-config file and\n the archive tool arquivar.")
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
