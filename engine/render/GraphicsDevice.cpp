/*
 * Keeps GL copies of meshes and textures and turns draw lists and 2D batches into draw calls. The
 * copies are cached by the address of their source and refreshed lazily: a draw compares the
 * source and version last uploaded and sends the data again only when one of them differs. One
 * shader program lights meshes kept on the GPU; the other colours vertices streamed for the
 * current call. GL state carries over from call to call, so the order of binds matters throughout.
 * Construction, destruction, drawing and garbage collection all need the GL context current.
 */
#include "engine/render/GraphicsDevice.h"

#include "engine/render/Batch2D.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderError.h"
#include "engine/render/Texture2D.h"

#include <epoxy/gl.h>

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
namespace {

// The attribute locations must match the pointers set in Impl::Upload: position, normal, then UV.
// Normals take their own matrix because uModel would tilt them under uneven scaling.
const char* MESH_VS = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
out vec2 vUV;
out vec3 vWorld;
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUV = aUV;
    gl_Position = uViewProj * world;
})";

// uLightDir is the way the light travels, so its negation points at the light. The highlight
// exponent runs from 8 at gloss 0 to 128 at gloss 1, and the highlight is also scaled by uGloss,
// so gloss 0 shows none. The step() removes highlights from surfaces turned away from the light.
// With uLit at 0 the base colour passes through, and emission is added in both cases.
const char* MESH_FS = R"(#version 330 core
in vec3 vNormal;
in vec2 vUV;
in vec3 vWorld;
uniform vec4 uColor;
uniform sampler2D uTex;
uniform int uLit;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uEmission;
uniform float uGloss;
uniform vec3 uCameraPos;
out vec4 fragColor;
void main() {
    vec4 base = texture(uTex, vUV) * uColor;
    vec3 c = base.rgb;
    if (uLit == 1) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        float diffuse = max(dot(n, -uLightDir), 0.0);
        vec3 toEye = normalize(uCameraPos - vWorld);
        vec3 h = normalize(toEye - uLightDir);
        float spec = pow(max(dot(n, h), 0.0), 8.0 + uGloss * 120.0) * uGloss * step(0.0001, diffuse);
        c = base.rgb * (uAmbient + uLightColor * diffuse) + uLightColor * spec;
    }
    fragColor = vec4(c + uEmission, base.a);
})";

// There is no model matrix, so positions must already be in the space uViewProj expects: world
// space for a draw list, pixels for a 2D batch. Location 1 is the UV here, not the normal as in
// MESH_VS; the constructor sets the matching pointers.
const char* COLOR_VS = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
})";

const char* COLOR_FS = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTex;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
    fragColor = texture(uTex, vUV) * vColor * uColor;
})";

// Returns a shader the caller must delete. A compile error becomes a RenderError carrying the
// driver's log, cut to the 1023 characters that fit beside the terminator.
GLuint Compile(GLenum kind, const char* source) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        throw RenderError(std::string("Shader compilation failed: ") + log);
    }
    return s;
}

// A linked program with its uniform locations looked up once, so that setting a uniform while
// drawing needs no query to GL.
struct Program {
    GLuint id = 0;
    std::unordered_map<std::string, GLint> uniforms;

    void Build(const char* vs, const char* fs) {
        GLuint v = Compile(GL_VERTEX_SHADER, vs), f = Compile(GL_FRAGMENT_SHADER, fs);
        id = glCreateProgram();
        glAttachShader(id, v);
        glAttachShader(id, f);
        glLinkProgram(id);
        // The shaders are still attached, so GL only marks them here and frees them together with
        // the program.
        glDeleteShader(v);
        glDeleteShader(f);
        GLint ok = 0;
        glGetProgramiv(id, GL_LINK_STATUS, &ok);
        if (!ok) throw RenderError("Shader link failed.");
        GLint count = 0;
        glGetProgramiv(id, GL_ACTIVE_UNIFORMS, &count);
        for (GLint i = 0; i < count; ++i) {
            char name[128];
            GLint size;
            GLenum type;
            glGetActiveUniform(id, GLuint(i), sizeof name, nullptr, &size, &type, name);
            uniforms[name] = glGetUniformLocation(id, name);
        }
    }
    // A uniform the linker dropped as unused yields -1, and GL silently ignores values set at
    // location -1, so callers need not check.
    GLint U(const char* name) const {
        auto it = uniforms.find(name);
        return it == uniforms.end() ? -1 : it->second;
    }
};

// The GPU copy of one mesh. source and version record what was uploaded last: source shows whether
// the mesh at this address is still the same object, version whether its contents have changed.
struct GpuMesh {
    Ref<Mesh> source;
    uint64_t version = 0;
    GLuint vao = 0, vbo = 0, ibo = 0;
    size_t vboBytes = 0, iboBytes = 0;                    // the buffers' sizes, to refresh them in place
    std::vector<std::pair<uint32_t, uint32_t>> submeshes; // first index, count
};

// Fills a buffer with `bytes` of `data`: in place when it already has that size (a cape moves every
// frame), else with fresh storage; a mesh that has changed since its first upload is a moving one.
void FillBuffer(GLenum target, size_t& size, size_t bytes, const void* data, bool moving) {
    // size must match the buffer's real storage, since glBufferSubData cannot grow it. Empty data
    // takes the path below, which leaves the buffer with no bytes.
    if (size == bytes && bytes > 0) {
        glBufferSubData(target, 0, GLsizeiptr(bytes), data);
        return;
    }
    glBufferData(target, GLsizeiptr(bytes), data, moving ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
    size = bytes;
}

struct GpuTexture {
    Ref<Texture2D> source;
    uint64_t version = 0;
    GLuint id = 0;
};

// What a draw item's material and blocks come to.
struct Surface {
    Color color;
    // Not owned, and may be null; Bind then uses the white texture.
    const Texture2D* texture;
    Color emission;
    float gloss;
};

// Starts from the material's values and lets each block override just the properties it has.
// Blocks apply in order, so if two set the colour the later one wins. Every item needs a material,
// even one without a mesh; null blocks are skipped.
Surface Resolve(const DrawItem& item) {
    const Material& m = *item.material;
    Surface s{m.GetColor(), m.MainTexture(), m.GetColor(Material::EMISSION_COLOR),
              m.GetFloat(Material::GLOSSINESS)};
    for (const MaterialPropertyBlock* b : item.blocks) {
        if (!b) continue;
        if (b->HasColor(Material::COLOR)) s.color = b->GetColor(Material::COLOR);
        if (b->HasColor(Material::EMISSION_COLOR)) s.emission = b->GetColor(Material::EMISSION_COLOR);
        if (b->HasFloat(Material::GLOSSINESS)) s.gloss = b->GetFloat(Material::GLOSSINESS);
        if (b->HasTexture(Material::MAIN_TEX)) s.texture = b->GetTexture(Material::MAIN_TEX);
    }
    return s;
}

} // namespace

struct GraphicsDevice::Impl {
    Program mesh, color;
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    std::unordered_map<const Texture2D*, GpuTexture> textures;
    GLuint dynVao = 0, dynVbo = 0, dynIbo = 0;
    // Kept between uploads, so refreshing a mesh that moves every frame allocates nothing.
    std::vector<float> vertexScratch;
    std::vector<uint32_t> indexScratch;

    // Returns the GPU copy of a mesh, uploading it first if it is new or changed. After an upload
    // the mesh's vertex array is left bound, but the early return binds nothing, so callers must
    // bind it themselves before drawing.
    GpuMesh& Upload(const Mesh& m) {
        // A first use creates an entry with no source, which fails the test below and so gets
        // uploaded. The version alone would not do: a new mesh at a reused address can have the
        // same version as the old one.
        GpuMesh& g = meshes[&m];
        if (g.source.Get() == &m && g.version == m.Version()) return g;
        // The same mesh again, changed: it moves. A new mesh at a reused address starts afresh.
        const bool moving = g.source.Get() == &m;
        if (!g.vao) {
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(1, &g.vbo);
            glGenBuffers(1, &g.ibo);
        }
        // Forgetting the old sizes makes FillBuffer allocate fresh storage with the static hint,
        // even if a new mesh at a reused address happens to have the same size.
        if (!moving) g.vboBytes = g.iboBytes = 0;
        g.source = const_cast<Mesh*>(&m);
        g.version = m.Version();
        size_t n = m.Vertices().size();
        std::vector<float>& data = vertexScratch;
        // Eight floats per vertex: position, normal, UV, which gives the 32-byte stride set below.
        // Vertices beyond the end of a shorter normal or UV array get an up normal or a zero UV.
        data.assign(n * 8, 0.0f);
        for (size_t i = 0; i < n; ++i) {
            const Vector3& p = m.Vertices()[i];
            Vector3 nn = i < m.Normals().size() ? m.Normals()[i] : Vector3::Up();
            Vector2 uv = i < m.UV().size() ? m.UV()[i] : Vector2{};
            float* d = &data[i * 8];
            d[0] = p.x, d[1] = p.y, d[2] = p.z, d[3] = nn.x, d[4] = nn.y, d[5] = nn.z, d[6] = uv.x,
            d[7] = uv.y;
        }
        std::vector<uint32_t>& indices = indexScratch;
        indices.clear();
        g.submeshes.clear();
        // All submeshes share one index buffer, end to end. With 6 and 9 indices the entries are
        // (0, 6) and (6, 9). The indices need no offset, as all submeshes refer to the same
        // vertices.
        for (int s = 0; s < m.SubMeshCount(); ++s) {
            const auto& t = m.GetTriangles(s);
            g.submeshes.emplace_back(uint32_t(indices.size()), uint32_t(t.size()));
            indices.insert(indices.end(), t.begin(), t.end());
        }
        // The vertex array must be bound first: it records the index buffer and the attribute
        // pointers, and would otherwise leave them on whichever array was bound before.
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        FillBuffer(GL_ARRAY_BUFFER, g.vboBytes, data.size() * sizeof(float), data.data(), moving);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        FillBuffer(GL_ELEMENT_ARRAY_BUFFER, g.iboBytes, indices.size() * 4, indices.data(), moving);
        for (GLuint a = 0; a < 3; ++a)
            glEnableVertexAttribArray(a);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(0));
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(12));
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(24));
        return g;
    }

    // Binds a texture to the active unit, uploading it first if it is new or changed. A null or
    // empty texture becomes the white one, which leaves the colour it is multiplied with
    // unchanged.
    void Bind(const Texture2D* t) {
        if (!t || t->Width() == 0) t = &Texture2D::White();
        GpuTexture& g = textures[t];
        if (g.source.Get() != t || g.version != t->Version()) {
            // An entry that already has a GL texture keeps its name; glTexImage2D below replaces
            // the contents and may change the size.
            if (!g.id) glGenTextures(1, &g.id);
            g.source = const_cast<Texture2D*>(t);
            g.version = t->Version();
            glBindTexture(GL_TEXTURE_2D, g.id);
            // Images are stored top row first; GL's first row is v = 0, the bottom.
            const Image& img = t->Pixels();
            std::vector<uint8_t> flipped(img.Bytes().size());
            size_t row = size_t(img.Width()) * 4;
            // With 4 rows, row 0 of the copy comes from row 3 of the image and row 3 from row 0.
            for (int y = 0; y < img.Height(); ++y)
                std::copy_n(&img.Bytes()[size_t(img.Height() - 1 - y) * row], row, &flipped[size_t(y) * row]);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.Width(), img.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         flipped.data());
            // No mipmaps are uploaded, so the minifying filter has to be set: GL's default needs
            // them and would leave the texture incomplete. Filter and wrap are applied only on
            // upload, so a change to them shows only along with a new version.
            GLint filter = t->Filter() == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
            GLint wrap = t->WrapMode() == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        } else {
            glBindTexture(GL_TEXTURE_2D, g.id);
        }
    }

    // Replaces the contents of the shared dynamic buffers and leaves dynVao bound, which the 2D
    // Draw relies on. Binding dynVao first keeps the index buffer bind from landing in a mesh's
    // vertex array. Respecifying the storage lets the driver keep the old data for draws still in
    // flight.
    void StreamDynamic(const std::vector<DynamicVertex>& v, const std::vector<uint32_t>& idx) {
        glBindVertexArray(dynVao);
        glBindBuffer(GL_ARRAY_BUFFER, dynVbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(DynamicVertex)), v.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynIbo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * 4), idx.data(), GL_STREAM_DRAW);
    }
};

GraphicsDevice::GraphicsDevice() : _impl(std::make_unique<Impl>()) {
    _impl->mesh.Build(MESH_VS, MESH_FS);
    _impl->color.Build(COLOR_VS, COLOR_FS);
    glGenVertexArrays(1, &_impl->dynVao);
    glGenBuffers(1, &_impl->dynVbo);
    glGenBuffers(1, &_impl->dynIbo);
    // The attribute pointers below capture the buffer bound at that moment, so both buffers are
    // bound first. StreamDynamic later replaces their storage but not their names, so this setup
    // holds for good.
    glBindVertexArray(_impl->dynVao);
    glBindBuffer(GL_ARRAY_BUFFER, _impl->dynVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _impl->dynIbo);
    // Nine floats: three for position, two for UV and four for colour. The stride of 36 below
    // depends on it.
    static_assert(sizeof(DynamicVertex) == 36);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 36,
                          reinterpret_cast<void*>(offsetof(DynamicVertex, position)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 36, reinterpret_cast<void*>(offsetof(DynamicVertex, uv)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 36,
                          reinterpret_cast<void*>(offsetof(DynamicVertex, color)));
    glBindVertexArray(0);
    // Front faces wind clockwise on screen (the left-handed convention of our meshes).
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
}

GraphicsDevice::~GraphicsDevice() {
    for (auto& [_, g] : _impl->meshes) {
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(1, &g.vbo);
        glDeleteBuffers(1, &g.ibo);
    }
    for (auto& [_, t] : _impl->textures)
        glDeleteTextures(1, &t.id);
    glDeleteVertexArrays(1, &_impl->dynVao);
    glDeleteBuffers(1, &_impl->dynVbo);
    glDeleteBuffers(1, &_impl->dynIbo);
    glDeleteProgram(_impl->mesh.id);
    glDeleteProgram(_impl->color.id);
}

void GraphicsDevice::SetViewport(int x, int y, int width, int height) {
    glViewport(x, y, width, height);
    // The scissor follows the viewport because glClear ignores the viewport; this confines Clear
    // to the same rectangle.
    glScissor(x, y, width, height);
}

// A null colour leaves the colour buffer as it is.
void GraphicsDevice::Clear(const Color* color, bool depth) {
    GLbitfield bits = 0;
    if (color) {
        glClearColor(color->r, color->g, color->b, color->a);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (depth) {
        // glClear honours the depth mask, so with depth writes off the depth buffer would not be
        // cleared.
        glDepthMask(GL_TRUE);
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    glEnable(GL_SCISSOR_TEST);
    if (bits) glClear(bits);
}

// Streams the list's dynamic vertices once, then walks the items in order, changing program and
// blend state only where neighbouring items differ. Draw calls and triangles are added to the
// running stats, which are not reset here.
void GraphicsDevice::Draw(const DrawList& list, const ViewInfo& view, const LightingInfo& light) {
    Impl& im = *_impl;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glActiveTexture(GL_TEXTURE0);
    if (!list.vertices.empty()) im.StreamDynamic(list.vertices, list.indices);

    enum class Bound { None, Mesh, Color } bound = Bound::None;
    // Assumes GL starts with blending off and depth writes on, the state restored after the loop.
    // Without that restore the next list's opaque items would draw with the wrong state, as no
    // change would be seen.
    bool blending = false;
    for (const DrawItem& item : list.items) {
        Surface s = Resolve(item);
        // Queue 2499 is drawn opaque and 2500 blended; items without a mesh always blend. Blended
        // items still test depth but do not write it, so they cannot hide what is drawn after
        // them.
        bool transparent = item.queue >= 2500 || !item.mesh;
        if (transparent != blending) {
            blending = transparent;
            if (blending) {
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                glDepthMask(GL_FALSE);
            } else {
                glDisable(GL_BLEND);
                glDepthMask(GL_TRUE);
            }
        }
        if (item.mesh) {
            const Program& p = im.mesh;
            // These uniforms stay the same for the whole list, so they are set only when switching
            // to this program.
            if (bound != Bound::Mesh) {
                glUseProgram(p.id);
                glUniformMatrix4fv(p.U("uViewProj"), 1, GL_FALSE, view.viewProjection.m);
                glUniform3f(p.U("uLightDir"), light.direction.x, light.direction.y, light.direction.z);
                glUniform3f(p.U("uLightColor"), light.color.r, light.color.g, light.color.b);
                glUniform3f(p.U("uAmbient"), light.ambient.r, light.ambient.g, light.ambient.b);
                glUniform3f(p.U("uCameraPos"), view.position.x, view.position.y, view.position.z);
                glUniform1i(p.U("uTex"), 0);
                glEnable(GL_CULL_FACE);
                bound = Bound::Mesh;
            }
            GpuMesh& g = im.Upload(*item.mesh);
            // An unknown or empty submesh draws nothing and is not counted. The upload may have
            // bound another vertex array by now, but bound is already Mesh, so the next dynamic
            // item binds dynVao again.
            if (item.submesh < 0 || size_t(item.submesh) >= g.submeshes.size()) continue;
            auto [first, count] = g.submeshes[size_t(item.submesh)];
            if (!count) continue;
            // The inverse transpose keeps normals perpendicular to the surface: a scale of 2 along
            // x halves a normal's x. The nine values are the upper 3x3 in column order, and the
            // shader normalizes the result.
            Matrix4x4 normal = item.model.Inverse().Transpose();
            float n3[9] = {normal.m[0], normal.m[1], normal.m[2], normal.m[4], normal.m[5],
                           normal.m[6], normal.m[8], normal.m[9], normal.m[10]};
            glUniformMatrix4fv(p.U("uModel"), 1, GL_FALSE, item.model.m);
            glUniformMatrix3fv(p.U("uNormalMatrix"), 1, GL_FALSE, n3);
            glUniform4f(p.U("uColor"), s.color.r, s.color.g, s.color.b, s.color.a);
            glUniform3f(p.U("uEmission"), s.emission.r, s.emission.g, s.emission.b);
            glUniform1f(p.U("uGloss"), s.gloss);
            glUniform1i(p.U("uLit"), item.material->Shader() == ShaderKind::Lit ? 1 : 0);
            im.Bind(s.texture);
            glBindVertexArray(g.vao);
            // GL takes a byte offset into the index buffer, so a submesh starting at index 6
            // begins at byte 24.
            glDrawElements(GL_TRIANGLES, GLsizei(count), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(uintptr_t(first) * 4));
            _stats.triangles += int(count / 3);
        } else {
            const Program& p = im.color;
            if (bound != Bound::Color) {
                glUseProgram(p.id);
                glUniformMatrix4fv(p.U("uViewProj"), 1, GL_FALSE, view.viewProjection.m);
                glUniform1i(p.U("uTex"), 0);
                glDisable(GL_CULL_FACE);
                glBindVertexArray(im.dynVao);
                bound = Bound::Color;
            }
            glUniform4f(p.U("uColor"), s.color.r, s.color.g, s.color.b, s.color.a);
            im.Bind(s.texture);
            glDrawElements(GL_TRIANGLES, GLsizei(item.indexCount), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(uintptr_t(item.firstIndex) * 4));
            _stats.triangles += int(item.indexCount / 3);
        }
        ++_stats.drawCalls;
    }
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

// Spans are drawn in batch order with no depth test, so later ones cover earlier ones.
void GraphicsDevice::Draw(const Batch2D& batch, int width, int height) {
    if (batch.Spans().empty()) return;
    Impl& im = *_impl;
    SetViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(im.color.id);
    Matrix4x4 pixels = Matrix4x4::Ortho(0, float(width), 0, float(height), -1, 1);
    glUniformMatrix4fv(im.color.U("uViewProj"), 1, GL_FALSE, pixels.m);
    glUniform1i(im.color.U("uTex"), 0);
    // Uniforms keep their values between calls, so the tint of the last draw-list item would
    // otherwise colour the batch.
    glUniform4f(im.color.U("uColor"), 1, 1, 1, 1);
    glActiveTexture(GL_TEXTURE0);
    im.StreamDynamic(batch.Vertices(), batch.Indices());
    for (const auto& span : batch.Spans()) {
        im.Bind(span.texture);
        glDrawElements(GL_TRIANGLES, GLsizei(span.count), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(uintptr_t(span.first) * 4));
        ++_stats.drawCalls;
        _stats.triangles += int(span.count / 3);
    }
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

// An entry whose source no longer gives back its key belongs to an object that is gone, so its GL
// objects are deleted with it. The key is only compared, never dereferenced, as it may point to
// freed memory.
void GraphicsDevice::CollectGarbage() {
    for (auto it = _impl->meshes.begin(); it != _impl->meshes.end();) {
        if (it->second.source.Get() != it->first) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = _impl->meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = _impl->textures.begin(); it != _impl->textures.end();) {
        if (it->second.source.Get() != it->first) {
            glDeleteTextures(1, &it->second.id);
            it = _impl->textures.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine
