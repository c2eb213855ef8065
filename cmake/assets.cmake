# The game's pictures and sounds. tools/gerar_recursos draws and synthesises them into
# recursos/ in the build tree; the archive tool then packs that folder into recursos.dad beside
# the game. Both steps rerun only when their own sources change, not on every engine change.
find_package(Freetype REQUIRED)
find_package(ZLIB REQUIRED)

file(GLOB RECURSOS_FONTES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/recursos/*.cpp)
file(GLOB RECURSOS_CABECALHOS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/recursos/*.h)
add_library(recursos_gerador STATIC ${RECURSOS_FONTES})
target_include_directories(recursos_gerador PUBLIC ${CMAKE_SOURCE_DIR}/tools/recursos)
# The room pictures are drawn from the game's own level table.
target_include_directories(recursos_gerador PRIVATE ${CMAKE_SOURCE_DIR}/src)
set(RECURSOS_NIVEL ${CMAKE_SOURCE_DIR}/src/content/nivel.h)
target_compile_options(recursos_gerador PRIVATE ${MOTOR_AVISOS})
# It runs during every build, the sanitizer one included: keep it optimised.
target_compile_options(recursos_gerador PRIVATE $<$<CONFIG:Debug>:-O2>)
target_compile_definitions(recursos_gerador PUBLIC
    RECURSOS_DIR_FONTES="/usr/share/fonts/truetype/dejavu")
target_link_libraries(recursos_gerador PUBLIC sfml-graphics sfml-audio sfml-system
    Freetype::Freetype ZLIB::ZLIB)
target_link_libraries(gerar_recursos PRIVATE recursos_gerador)

set(RECURSOS_PASTA ${CMAKE_BINARY_DIR}/recursos)
set(RECURSOS_MARCA ${CMAKE_BINARY_DIR}/recursos.gerados)
set(RECURSOS_ARQUIVO ${CMAKE_BINARY_DIR}/recursos.dad)

# The folder is rebuilt from scratch so nothing stale gets packed.
add_custom_command(OUTPUT ${RECURSOS_MARCA}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${RECURSOS_PASTA}
    COMMAND gerar_recursos ${RECURSOS_PASTA}
    COMMAND ${CMAKE_COMMAND} -E touch ${RECURSOS_MARCA}
    DEPENDS ${RECURSOS_FONTES} ${RECURSOS_CABECALHOS} ${RECURSOS_NIVEL}
        ${CMAKE_SOURCE_DIR}/tools/gerar_recursos.cpp
    COMMENT "Gerando imagens e sons em recursos/"
    USES_TERMINAL VERBATIM)

# Development builds (Debug and the sanitizer builds) pack at arquivar's fast preset: the same
# format, read the same way, packed in a fraction of the time when the assets compress. A
# release build's archive is the one installed and packaged: preset 9 extreme.
if(CMAKE_BUILD_TYPE STREQUAL "Debug" OR MOTOR_SANITIZE OR MOTOR_TSAN)
    set(RECURSOS_RAPIDO_PADRAO ON)
else()
    set(RECURSOS_RAPIDO_PADRAO OFF)
endif()
option(MOTOR_RECURSOS_RAPIDO "Pack recursos.dad with arquivar criar --rapido"
    ${RECURSOS_RAPIDO_PADRAO})
set(RECURSOS_OPCOES)
if(MOTOR_RECURSOS_RAPIDO)
    set(RECURSOS_OPCOES --rapido)
endif()
# Rewritten only when the choice changes, so that changing it packs again.
set(RECURSOS_ESCOLHA ${CMAKE_BINARY_DIR}/recursos.opcoes)
file(CONFIGURE OUTPUT ${RECURSOS_ESCOLHA} CONTENT "${RECURSOS_OPCOES}\n")

if(TARGET arquivar)
    file(GLOB RECURSOS_ARQUIVADOR CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/arquivar.cpp
        ${CMAKE_SOURCE_DIR}/src/arquivo/*.cpp ${CMAKE_SOURCE_DIR}/src/arquivo/*.h)
    add_custom_command(OUTPUT ${RECURSOS_ARQUIVO}
        COMMAND arquivar criar ${RECURSOS_OPCOES} ${RECURSOS_ARQUIVO} ${RECURSOS_PASTA}
        DEPENDS ${RECURSOS_MARCA} ${RECURSOS_ARQUIVADOR} ${RECURSOS_ESCOLHA}
        COMMENT "Empacotando recursos/ em recursos.dad (xz, pode demorar)"
        USES_TERMINAL VERBATIM)
    add_custom_target(recursos ALL DEPENDS ${RECURSOS_ARQUIVO})
else()
    add_custom_target(recursos ALL DEPENDS ${RECURSOS_MARCA})
endif()
add_dependencies(zembrasca recursos)

# The test binary is defined after this file is included: link it at the end of the directory.
function(recursos_ligar_testes)
    if(TARGET motor_testes)
        target_link_libraries(motor_testes PRIVATE recursos_gerador)
        target_compile_definitions(motor_testes PRIVATE
            RECURSOS_GERADOR="$<TARGET_FILE:gerar_recursos>"
            RECURSOS_PASTA="${RECURSOS_PASTA}")
        add_dependencies(motor_testes recursos)
    endif()
endfunction()
cmake_language(DEFER CALL recursos_ligar_testes)
