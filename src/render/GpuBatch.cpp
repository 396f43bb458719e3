/*
 * Wraps one vertex array and its buffers so that a draw is a bind and a single call. The
 * constructor records the attribute layouts and the index binding in the vertex array; the setters
 * later refill storage under the same buffer names, so that recorded state stays valid. Everything
 * here needs a current GL context.
 */
#include "render/GpuBatch.h"

namespace cf {

namespace {

// glVertexAttribPointer captures the buffer bound to GL_ARRAY_BUFFER at that moment, so the vertex
// array and the right buffer must be bound first. Divisor 0 steps per vertex, 1 per instance.
void Describe(std::initializer_list<VertexAttribute> layout, size_t stride, GLuint divisor) {
    for (const VertexAttribute& attribute : layout) {
        glEnableVertexAttribArray(attribute.location);
        glVertexAttribPointer(attribute.location, attribute.components, GL_FLOAT, GL_FALSE,
                              static_cast<GLsizei>(stride),
                              reinterpret_cast<const void*>(attribute.offset));
        glVertexAttribDivisor(attribute.location, divisor);
    }
}

}  // namespace

GpuBatch::GpuBatch(const void* vertices, size_t vertexBytes, size_t vertexStride,
                   std::initializer_list<VertexAttribute> vertexLayout,
                   const std::vector<uint32_t>& indices, size_t instanceStride,
                   std::initializer_list<VertexAttribute> instanceLayout)
    : instanceStride(instanceStride) {
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    // Null vertices only reserve storage, to be filled later through SetVertices.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexBytes), vertices,
                 vertices ? GL_STATIC_DRAW : GL_STREAM_DRAW);
    Describe(vertexLayout, vertexStride, 0);
    if (!indices.empty()) {
        glGenBuffers(1, &indexBuffer);
        // This binding is stored in the vertex array, so it must not be undone while vao is still
        // bound.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                     GL_STATIC_DRAW);
        indexCount = static_cast<GLsizei>(indices.size());
    }
    if (instanceStride > 0) {
        glGenBuffers(1, &instanceBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        glBufferData(GL_ARRAY_BUFFER, 0, nullptr, GL_STREAM_DRAW);
        Describe(instanceLayout, instanceStride, 1);
    }
    glBindVertexArray(0);
}

GpuBatch::~GpuBatch() {
    // GL ignores the name 0, so buffers that were not created need no check.
    glDeleteBuffers(1, &instanceBuffer);
    glDeleteBuffers(1, &indexBuffer);
    glDeleteBuffers(1, &vertexBuffer);
    glDeleteVertexArrays(1, &vao);
}

void GpuBatch::SetInstances(const void* data, size_t count) {
    // Needs a batch built with a non-zero instanceStride. This binding is not vertex array state,
    // so vao need not be bound.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const auto bytes = static_cast<GLsizeiptr>(count * instanceStride);
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, data);
}

void GpuBatch::SetVertices(const void* data, size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

void GpuBatch::DrawInstanced(size_t instances) const {
    glBindVertexArray(vao);
    glDrawElementsInstanced(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(instances));
}

void GpuBatch::DrawTriangles(size_t vertexCount) const {
    glBindVertexArray(vao);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertexCount));
}

}  // namespace cf
