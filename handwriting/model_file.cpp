/*
 * Opens a model file, maps it and keeps the mapping only if CheckModel accepts the bytes. Open
 * first drops an earlier mapping, and the view becomes the object's own at the very end, so after
 * a failed Open data() is null and size() is 0.
 */
#include "handwriting/model_file.h"

#include <platform/kernel.h>

namespace {

// Converts in two passes, the first to learn the length; a failed conversion gives an empty
// string.
std::u16string Wide(const std::string& utf8) {
    int units =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::u16string wide(static_cast<size_t>(units > 0 ? units : 0), u'\0');
    if (units > 0)
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                            units);
    return wide;
}

}  // namespace

MappedModel::~MappedModel() {
    Close();
}

void MappedModel::Close() {
    if (view_)
        UnmapViewOfFile(view_);
    view_ = nullptr;
    size_ = 0;
}

ModelProblem MappedModel::Open(const std::string& hostPath) {
    Close();
    if (hostPath.empty())
        return ModelProblem::Missing;
    std::u16string path = Wide(hostPath);
    // A fixed name: a FIFO or a device there is named and passed over, never waited on.
    HANDLE file = OpenFixedNameFileW(path.c_str());
    if (file == INVALID_HANDLE_VALUE)
        return ModelProblem::Missing;
    DWORD high = 0;
    DWORD low = GetFileSize(file, &high);
    const uint64_t bytes = static_cast<uint64_t>(high) << 32 | low;
    if (bytes < kModelHeaderBytes) {  // an empty file cannot be mapped at all
        CloseHandle(file);
        return ModelProblem::TooShort;
    }
    // Zero sizes here and in MapViewOfFile cover the whole file.
    HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    const void* view = mapping ? MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0) : nullptr;
    if (mapping)
        CloseHandle(mapping);
    CloseHandle(file);  // the view outlives both handles
    if (!view)
        return ModelProblem::Missing;
    ModelProblem problem = CheckModel(view, static_cast<size_t>(bytes));
    // A rejected view isn't in view_ yet, so Close would not release it.
    if (problem != ModelProblem::None) {
        UnmapViewOfFile(view);
        return problem;
    }
    view_ = view;
    size_ = static_cast<size_t>(bytes);
    return ModelProblem::None;
}
