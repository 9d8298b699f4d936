// libzentrove: the reporting library's one shared object.
namespace zt {
const char* libraryName() { return "Zentrove"; }
} // namespace zt
