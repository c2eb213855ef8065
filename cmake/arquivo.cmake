# The key of the resource archive: 16 bytes of ASCII text. The game and the archive tool take
# it from here; the environment variable ZEMBRASCA_CHAVE overrides it when they run.
set(MOTOR_CHAVE_RECURSOS "vQ7mK2pX9rL4wN8z" CACHE STRING "Key of recursos.dad (16 ASCII bytes)")
string(LENGTH "${MOTOR_CHAVE_RECURSOS}" motor_tamanho_chave)
if(NOT motor_tamanho_chave EQUAL 16 OR NOT MOTOR_CHAVE_RECURSOS MATCHES "^[ -~]*$"
   OR MOTOR_CHAVE_RECURSOS MATCHES "[\"\\\\]")
    message(FATAL_ERROR "MOTOR_CHAVE_RECURSOS must be 16 printable ASCII bytes without quotes or backslashes")
endif()
# Only the file that holds the key sees it, so changing it rebuilds one file.
set_property(SOURCE ${CMAKE_SOURCE_DIR}/src/arquivo/plataforma.cpp APPEND PROPERTY
    COMPILE_DEFINITIONS "MOTOR_CHAVE_RECURSOS=\"${MOTOR_CHAVE_RECURSOS}\"")
# The tests run the archive tool as a process. The test binary is defined after this file is
# included, and only where GoogleTest is there.
function(arquivo_ligar_testes)
    if(TARGET motor_testes)
        add_dependencies(motor_testes arquivar)
    endif()
endfunction()
cmake_language(DEFER CALL arquivo_ligar_testes)
