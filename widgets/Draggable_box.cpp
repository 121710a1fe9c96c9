/*
 * Implements the box-shaped editing widget. The constructor creates the handle sets and the
 * per-property sliders, all parented to the box, and then binds the element. On each drag step,
 * update turns whichever handle is marked as updating into a new size, position or rotation, and
 * takes that geometry back if it leaves a level's reach. It also writes a moved slider into its
 * parameter, then returns the geometric handles to rest, so the next step again starts from rest.
 * The handles live in the frame given by get_frame_for_handles: the box's position applied after
 * its rotation.
 */
#include "widgets/Draggable_box.h"

#include "rendering/Element_panel_geometry.h"
#include "simulation/Level_limits.h"
#include "widgets/Parameter_track.h"

#include <Eigen/Geometry>

#include <cmath>

Draggable_box::Draggable_box(Eigen::Vector3f const& position, Eigen::Vector3f const& size,
                             Eigen::Matrix4f const& transform, Parameter_list const& properties, Level_element* element)
    : Draggable(position), _half_extents(size / 2.f), _transform(transform), _properties(properties)
{
    init_handles();
    set_level_element(element);
}

void Draggable_box::init_handles()
{
    // The set sizes come from the sign and axis tables: four bottom corners, one translation
    // handle and one rotation handle by default. Parents are set after the resize, because
    // resizing may move the elements.
    _scale_handles.resize(_corner_signs.size());
    _translation_handles.resize(_translation_axes.size());
    _rotation_handles.resize(_rotation_axes.size());
    for (auto* handles : {&_scale_handles, &_translation_handles, &_rotation_handles})
        for (Draggable_point& handle : *handles) handle.set_parent(this);
    _disc.set_parent(this);
    lay_out_handles();

    // Each ranged float parameter gets a slider on the bottom face (y = -half height), in its own
    // row. Range_constraint keeps it within ±_handle_range. index counts only parameters that got
    // a slider, so the rows have no gaps.
    float const track = 2.f * _handle_range;
    int index = 0;
    for (auto const& [name, parameter] : _properties._list)
    {
        if (!parameter || !is_ranged<float>(*parameter)) continue;
        float const y = -_half_extents.y();
        float const z = element_panel::row_z(index++);
        Draggable_point& handle = _parameter_handles[name];
        handle.set_parent(this);
        handle.set_position(Eigen::Vector3f(track_position(*parameter, _handle_range), y, z));
        handle.add_constraint(std::make_shared<Range_constraint>(Eigen::Vector3f(-track / 2.f, y, z),
                                                                 Eigen::Vector3f(track / 2.f, y, z)));
    }
}

void Draggable_box::lay_out_handles()
{
    Eigen::Vector3f const& half = _half_extents;
    for (size_t k = 0; k < _scale_handles.size(); ++k)
    {
        auto const& sign = _corner_signs[k];
        // Every corner sign has y = -1. With half extents (2, 1, 3), sign {1, -1, -1} places the
        // handle at (2, -1, -3).
        _scale_handles[k].set_position(Eigen::Vector3f(sign[0] * half.x(), sign[1] * half.y(), sign[2] * half.z()));
    }
    for (size_t k = 0; k < _translation_handles.size(); ++k)
    {
        // Axis 0 rests at the centre of the left face, and any other axis at the centre of the
        // bottom face.
        _translation_handles[k].set_position(_translation_axes[k] == 0 ? Eigen::Vector3f(-half.x(), 0.f, 0.f)
                                                                       : Eigen::Vector3f(0.f, -half.y(), 0.f));
    }
    for (size_t k = 0; k < _rotation_handles.size(); ++k)
    {
        int const axis = _rotation_axes[k];
        // Rest points sit 4 units off the centre. For the default axis 1, the rest point (-4, -h,
        // 0) reads as atan2(0, -4) = π in update_geometry.
        Eigen::Vector3f const rest = axis == 0   ? Eigen::Vector3f(-half.x(), -4.f, 0.f)
                                     : axis == 1 ? Eigen::Vector3f(-4.f, -half.y(), 0.f)
                                                 : Eigen::Vector3f(-4.f, 0.f, half.z());
        _rotation_handles[k].set_position(rest);
    }
    _disc.set_position(Eigen::Vector3f(4.f, -half.y(), 0.f));
}

namespace
{

// Whether the box, turned by `transform` about `centre`, lies within the reach of a
// level on every axis.
bool within_level_reach(Eigen::Vector3f const& centre, Eigen::Vector3f const& half_extents,
                        Eigen::Matrix4f const& transform)
{
    // The absolute rotation times the half extents gives the half size of the turned box's
    // axis-aligned bounds. Adding |centre| gives the farthest reach on each axis. For example, 90°
    // about y with half extents (2, 1, 3) gives (3, 1, 2), and a centre at (-5, 0, 0) then gives
    // (8, 1, 2).
    Eigen::Vector3f const reach = transform.topLeftCorner<3, 3>().cwiseAbs() * half_extents;
    return within_reach(centre.cwiseAbs() + reach);
}

} // namespace

void Draggable_box::update()
{
    // A drag that would take the element beyond what a level reaches leaves the
    // box where it was: no level file could hold the element there.
    Eigen::Vector3f const position_before = _position;
    Eigen::Vector3f const half_extents_before = _half_extents;
    Eigen::Matrix4f const transform_before = _transform;
    update_geometry();
    if (!within_level_reach(_position, _half_extents, _transform))
    {
        _position = position_before;
        _half_extents = half_extents_before;
        _transform = transform_before;
    }

    // Only the slider being dragged writes. track_value maps its x within ±_handle_range back to
    // the parameter's value.
    for (auto& [name, handle] : _parameter_handles)
    {
        if (!handle.is_updating()) continue;
        Parameter* parameter = _properties._list.at(name);
        parameter->set_value_no_update(track_value(*parameter, handle.get_position().x(), _handle_range));
    }

    // Without this reset, each rest offset would be taken again as a change on the next step, and
    // the box would run away.
    lay_out_handles();
}

void Draggable_box::update_geometry()
{
    for (Draggable_point const& handle : _scale_handles)
    {
        // Taking the absolute value mirrors a corner dragged past the centre. A corner at (-2.5,
        // -1, 0.5) gives half extents (2.5, 1, 0.5).
        if (handle.is_updating()) _half_extents = handle.get_position().cwiseAbs();
    }

    Eigen::Matrix3f const rotation = _transform.topLeftCorner<3, 3>();
    for (size_t k = 0; k < _translation_handles.size(); ++k)
    {
        if (!_translation_handles[k].is_updating()) continue;
        Eigen::Vector3f offset = _translation_handles[k].get_position();
        // The component along the handle's own rest axis is dropped, so only motion across the
        // face moves the box. The offset is then turned into the parent's frame. A handle dragged
        // to (1.5, -1, 0) moves the box 1.5 along its own x.
        offset[_translation_axes[k] == 0 ? 0 : 1] = 0.f;
        set_position(_position + rotation * offset);
    }

    for (size_t k = 0; k < _rotation_handles.size(); ++k)
    {
        if (!_rotation_handles[k].is_updating()) continue;
        Eigen::Vector3f const& p = _rotation_handles[k].get_position();
        int const axis = _rotation_axes[k];
        // The handle's angle in the plane across the axis. Dragging the default handle to (-4, -h,
        // -4) gives atan2(-4, -4) = -3π/4, plus π gives π/4. At rest the sum is 2π, which is no
        // turn.
        float angle = axis == 0   ? std::atan2(p.z(), p.y())
                      : axis == 1 ? std::atan2(p.z(), p.x())
                                  : std::atan2(p.y(), p.x());
        Eigen::Vector3f const about = axis == 0   ? Eigen::Vector3f(-1.f, 0.f, 0.f)
                                      : axis == 1 ? Eigen::Vector3f(0.f, -1.f, 0.f)
                                                  : Eigen::Vector3f(0.f, 0.f, 1.f);
        // Even handles rest on the negative side, at an angle of pi.
        if (k % 2 == 0) angle += float(EIGEN_PI);
        Eigen::Affine3f turn = Eigen::Affine3f::Identity();
        turn.rotate(Eigen::AngleAxisf(angle, about));
        // Multiplying on the right turns the box about its own axis, not the world's.
        _transform = _transform * turn.matrix();
    }
}

std::vector<Draggable*> Draggable_box::get_draggables(int flags)
{
    // The flags are a mask of Handle_set bits. The pointers point into the handle containers and
    // stay valid only while those are not resized.
    std::vector<Draggable*> picked;
    auto const add = [&picked](std::vector<Draggable_point>& handles) {
        for (Draggable_point& handle : handles) picked.push_back(&handle);
    };
    if (flags & Scale_handles) add(_scale_handles);
    if (flags & Translation_handles) add(_translation_handles);
    if (flags & Rotation_handles) add(_rotation_handles);
    if (flags & Property_handles)
        for (auto& entry : _parameter_handles) picked.push_back(&entry.second);
    if (flags & Disc_handle) picked.push_back(&_disc);
    return picked;
}

Eigen::Matrix4f Draggable_box::get_frame_for_handles() const
{
    // Handle coordinates are first turned by the box's rotation and then moved to its position.
    Eigen::Affine3f frame = Eigen::Affine3f::Identity();
    frame.translate(_position);
    return frame.matrix() * _transform;
}
