# The reference page of properties is printed by the tabelas tool from the tables the headers are
# made of, and committed so that it reads without a build: this test fails once it is stale.
add_test(NAME Documentos.PropriedadesAtualizadas
    COMMAND sh -c "\"$1\" | diff -u \"$2\" - || { echo 'docs/propriedades.md is stale: run build/tabelas > docs/propriedades.md' >&2; exit 1; }"
    sh $<TARGET_FILE:tabelas> ${CMAKE_SOURCE_DIR}/docs/propriedades.md)
