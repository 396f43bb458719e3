#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "render/Gl.h"

namespace cf {

struct VertexAttribute {
    GLuint location;
    GLint components;  // floats
    size_t offset;     // bytes into the vertex or instance
};

// A vertex array with its buffers: static per-vertex data (a mesh or a quad's corners), optional
// indices, and a per-instance buffer refilled every frame. Drawing is always one call.
class GpuBatch {
public:
    GpuBatch(const void* vertices, size_t vertexBytes, size_t vertexStride,
             std::initializer_list<VertexAttribute> vertexLayout,
             const std::vector<uint32_t>& indices, size_t instanceStride,
             std::initializer_list<VertexAttribute> instanceLayout);
    GpuBatch(const GpuBatch&) = delete;
    GpuBatch& operator=(const GpuBatch&) = delete;
    ~GpuBatch();

    // Replaces the instance data (orphaning the old storage so the driver need not wait).
    void SetInstances(const void* data, size_t count);
    // Replaces the per-vertex data, for geometry built on the CPU each frame (trails).
    void SetVertices(const void* data, size_t bytes);
    void DrawInstanced(size_t instances) const;
    void DrawTriangles(size_t vertexCount) const;

private:
    GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0, instanceBuffer = 0;
    GLsizei indexCount = 0;
    size_t instanceStride;
};

}  // namespace cf
