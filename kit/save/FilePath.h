#pragma once
// Where the kit's data files live (save games and the scene hand-over file).
namespace Corvane::JsonManager {

enum class FilePath { GameDataPath = 0, GameSavesPath = 1, DocumentsPath = 2 };

} // namespace Corvane::JsonManager
