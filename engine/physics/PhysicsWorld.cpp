// Placeholder translation unit until the world lands.
namespace engine::physics_detail
{
}
