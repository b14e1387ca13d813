// The application's loading and game scenes live here.
namespace app {}
