// The game: registers its entity models and builds the level.
#pragma once

// Called by the entities module at start-up; null or a text to log.
char* conteudo_registrar_entidades();
