// A model file mapped read-only through the device layer, for as long as this object lives.
#pragma once

#include <cstddef>
#include <string>

#include "handwriting/model_check.h"

class MappedModel {
  public:
    MappedModel() = default;
    ~MappedModel();
    MappedModel(const MappedModel&) = delete;
    MappedModel& operator=(const MappedModel&) = delete;

    // Maps the file at `hostPath` and checks it (CheckModel). On any problem nothing stays
    // mapped and the problem is returned; ModelProblem::Missing when it cannot be opened.
    ModelProblem Open(const std::string& hostPath);

    const char* data() const { return static_cast<const char*>(view_); }
    size_t size() const { return size_; }

  private:
    void Close();

    const void* view_ = nullptr;
    size_t size_ = 0;
};
