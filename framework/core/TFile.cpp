/*
 * Picks the stream for a resolved name by its first character and hands it ownership only once it
 * has opened.
 */
#include "framework/core/TFile.h"

#include "framework/core/FileNames.h"
#include "framework/core/TDiskFileData.h"
#include "framework/core/TFlatFileMap.h"
#include "framework/core/TMemoryFile.h"

bool TFile::Open(TString name, int mode) {
    Close();
    // Resolution takes whether the mode reads, so a read and a write of one name may reach
    // different targets.
    const TString target = ResolvePath(name, IsReadMode(mode));
    if (target.Length() == 0) return false;

    std::unique_ptr<TFileData> stream;
    if (target.GetAt(0) == '@') {
        stream = std::make_unique<TFlatFileMap>();
    } else if (target.GetAt(0) == '&') {
        stream = std::make_unique<TMemoryFile>();
    } else {
        // Folders are created only for writes to disk.
        if (!IsReadMode(mode)) CreateFoldersForWrite(target);
        stream = std::make_unique<TDiskFileData>();
    }
    if (!stream->Open(target, mode)) return false;
    // The handle takes the stream only after it opens; on failure it stays closed from the Close
    // above.
    data_ = std::move(stream);
    return true;
}
