/*
 * Empties one game's working data at two depths: ResetGameWork also clears the volume flags,
 * object name pointers, rooms and report, while ReleaseGameData frees the bulky buffers and does
 * not itself touch those.
 */
#include <utility>

#include "agiread/packing.h"
#include "rombuild/buildstate.h"

namespace zemra {

namespace {

template <typename T>
void Free(std::vector<T>& buffer) {
    // Calling clear() would keep the capacity. The swap hands the memory to an empty temporary,
    // which frees it at the end of the statement.
    std::vector<T>().swap(buffer);
}

}  // namespace

void ResetGameWork(GameWork& work) {
    GameResources& resources = work.resources;
    resources.volumeInUse.fill(false);
    ReleaseSizedVolumes(resources);
    Free(resources.packedBuffer);
    resources.inventoryNamePtrs.fill(std::nullopt);
    Free(resources.inventoryNames);
    resources.inventoryRooms.fill(0);
    resources.report.clear();

    WordData& words = work.words;
    Free(words.vocabularyData);
    Free(words.dictionaryBuffer);
    words.wordRecords.reset();
    for (auto& bitmap : words.logicBitmaps) bitmap.reset();
}

void ReleaseGameData(GameWork& work) {
    ReleaseSizedVolumes(work.resources);
    Free(work.resources.packedBuffer);
    Free(work.resources.inventoryNames);
    Free(work.words.vocabularyData);
    Free(work.words.dictionaryBuffer);
    work.words.wordRecords.reset();
    for (auto& bitmap : work.words.logicBitmaps) bitmap.reset();
}

}  // namespace zemra
