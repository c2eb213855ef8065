# docs/motor.md opens with the smallest game as a code block; the program itself is
# examples/minimo/minimo.cpp, built and played by the install check. This test keeps the two
# the same text.
add_test(NAME Documentos.ExemploMinimo
    COMMAND sh -c "awk '/^```cpp$/ { dentro = 1; next } dentro && /^```$/ { exit } dentro' \"$1\" | diff -u \"$2\" - || { echo 'docs/motor.md does not show examples/minimo/minimo.cpp as it is' >&2; exit 1; }"
    sh ${CMAKE_SOURCE_DIR}/docs/motor.md ${CMAKE_SOURCE_DIR}/examples/minimo/minimo.cpp)
