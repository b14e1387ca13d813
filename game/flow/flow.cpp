// Game flow lives here.
namespace Infrastructure {}
