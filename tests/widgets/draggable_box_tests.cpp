/*
 * Tests the handles Draggable_box builds around an element's box: where its scale, translation,
 * rotation, disc and property handles sit, which handles each editing bit selects, and how a drag
 * step written back through the element's accept changes position, extent, turn or property.
 * Heat_box pairs a Brownian_box with its handles and performs one drag step; turn_about_y and
 * rotation_handle_at give turned frames and the targets that turn the box. Further tests cover
 * binding to an animated element, writing back to each element kind, and holding elements within
 * the level's reach.
 */
#include "simulation/Box_barrier.h"
#include "simulation/Brownian_box.h"
#include "simulation/Charged_barrier.h"
#include "simulation/Level_limits.h"
#include "simulation/Molecule_releaser.h"
#include "simulation/Plane_barrier.h"
#include "simulation/Portal.h"
#include "simulation/Tractor_barrier.h"
#include "widgets/Draggable_box.h"

#include "support/Capture_stdout.h"
#include "support/Vector_expect.h"

#include <Eigen/Geometry>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{

// Half of this is (10, 20, 10), so the handles sit on the bottom face at y = -20 in the box frame.
Eigen::Vector3f const box_size(20.f, 40.f, 20.f);

// A heat box of box_size centred on `centre`, with the handle box the screens
// would build for it.
struct Heat_box
{
    explicit Heat_box(Eigen::Vector3f const& centre, Eigen::Matrix4f const& transform = Eigen::Matrix4f::Identity())
        : element(centre - box_size / 2.f, centre + box_size / 2.f, 0.f)
    {
        // The transform is set before the handles are made, so they start in the turned frame.
        element.set_transform(transform);
        make_handles();
    }

    void make_handles()
    {
        // The handles copy the element's position, extent, transform and properties as they are
        // now; after adding properties, make_handles must run again.
        handles = std::make_unique<Draggable_box>(element.get_position(), element.get_extent(), element.get_transform(),
                                                  element.get_properties());
    }

    // One drag step of a handle to a point given in the box's current frame, as
    // a screen does it: drag, update, then the element takes the box over.
    void drag(Draggable& handle, Eigen::Vector3f const& local_point)
    {
        Eigen::Affine3f const frame(handles->get_transform());
        // A box-frame point becomes a world point by turning it with the box's transform and
        // adding the box's position. For example, an unturned box at (30, 0, 10) maps local (12,
        // -20, 15) to world (42, -20, 25).
        handle.drag(handles->get_position() + frame * local_point);
        handle.update();
        element.accept(*handles);
    }

    Brownian_box element;
    std::unique_ptr<Draggable_box> handles;
    Capture_stdout quiet;
};

Eigen::Matrix4f turn_about_y(float degrees)
{
    Eigen::Matrix4f matrix = Eigen::Matrix4f::Identity();
    // Degrees are converted to radians for AngleAxisf.
    matrix.topLeftCorner<3, 3>() =
        Eigen::AngleAxisf(degrees * float(EIGEN_PI) / 180.f, Eigen::Vector3f::UnitY()).toRotationMatrix();
    return matrix;
}

// Where the rotation handle goes to turn the box by `degrees` about its vertical axis.
Eigen::Vector3f rotation_handle_at(float degrees)
{
    // The rotation handle rests at (-4, -20, 0); turning (-4, 0, 0) about y and lowering it by 20
    // keeps the target on the same circle. At 90 degrees the target is (0, -20, 4).
    return Eigen::Affine3f(turn_about_y(degrees)) * Eigen::Vector3f(-4.f, 0.f, 0.f) - Eigen::Vector3f(0.f, 20.f, 0.f);
}

} // namespace

TEST(Draggable_box_handles, sit_on_the_box_and_tracks_below_it)
{
    Heat_box box(Eigen::Vector3f::Zero());
    auto& scale = box.handles->get_scale_handles();
    ASSERT_EQ(4u, scale.size());
    // The scale corners are at x and z of ±10 on the bottom face. The translation handle is at its
    // centre, the rotation handle 4 to the left and the disc 4 to the right.
    expect_near(Eigen::Vector3f(-10.f, -20.f, -10.f), scale[0].get_position());
    expect_near(Eigen::Vector3f(-10.f, -20.f, 10.f), scale[1].get_position());
    expect_near(Eigen::Vector3f(10.f, -20.f, -10.f), scale[2].get_position());
    expect_near(Eigen::Vector3f(10.f, -20.f, 10.f), scale[3].get_position());
    expect_near(Eigen::Vector3f(0.f, -20.f, 0.f), box.handles->get_translation_handles().at(0).get_position());
    expect_near(Eigen::Vector3f(-4.f, -20.f, 0.f), box.handles->get_rotation_handles().at(0).get_position());
    expect_near(Eigen::Vector3f(4.f, -20.f, 0.f), box.handles->get_disc().get_position());

    auto& properties = box.handles->get_parameter_handles();
    ASSERT_EQ(1u, properties.count("strength"));
    Draggable_point& strength = properties.at("strength");
    // The strength track runs along x from -3.9 to 3.9 for the range -50 to 50, so a strength of 0
    // sits at x 0.
    expect_near(Eigen::Vector3f(0.f, -20.f, -3.6f), strength.get_position());
    EXPECT_EQ(box.handles.get(), strength.get_parent());
    box.drag(strength, Eigen::Vector3f(10.f, 7.f, 3.f));
    // x 10 is past the track's end and clamps to 3.9; y and z return onto the track.
    expect_near(Eigen::Vector3f(3.9f, -20.f, -3.6f), strength.get_position(), 1e-5f);
}

TEST(Draggable_box_handles, are_picked_by_the_editing_bits)
{
    Heat_box box(Eigen::Vector3f::Zero());
    Draggable_box& handles = *box.handles;
    // Bit 1 selects rotation, 2 translation, 4 the four scale corners and 8 the property handles;
    // the disc has a value of its own.
    EXPECT_EQ(std::vector<Draggable*>{&handles.get_rotation_handles()[0]}, handles.get_draggables(1));
    EXPECT_EQ(std::vector<Draggable*>{&handles.get_translation_handles()[0]}, handles.get_draggables(2));
    EXPECT_EQ(4u, handles.get_draggables(4).size());
    EXPECT_EQ(std::vector<Draggable*>{&handles.get_parameter_handles().at("strength")}, handles.get_draggables(8));
    EXPECT_EQ(std::vector<Draggable*>{&handles.get_disc()}, handles.get_draggables(Draggable_box::Disc_handle));

    std::vector<Draggable*> const all = handles.get_draggables(Draggable_box::All_handles);
    // Eight in all: four scale corners at 0 to 3, translation at 4, rotation at 5, and the disc
    // last.
    ASSERT_EQ(8u, all.size());
    EXPECT_EQ(&handles.get_scale_handles()[0], all.front());
    EXPECT_EQ(&handles.get_translation_handles()[0], all[4]);
    EXPECT_EQ(&handles.get_rotation_handles()[0], all[5]);
    EXPECT_EQ(&handles.get_disc(), all.back());
    EXPECT_TRUE(handles.get_draggables(0).empty());
}

TEST(Draggable_box_write_back, scales_the_element_from_the_dragged_corner)
{
    Heat_box box(Eigen::Vector3f(30.f, 0.f, 10.f), turn_about_y(30.f));
    // The box is turned by 30 degrees. Corner 3 rests at (10, -20, 10) in the box frame; moved to
    // x 12 and z 15, the half-sizes become 12 and 15, so the extent becomes (24, 40, 30) about the
    // unmoved centre.
    box.drag(box.handles->get_scale_handles()[3], Eigen::Vector3f(12.f, -20.f, 15.f));
    expect_near(Eigen::Vector3f(24.f, 40.f, 30.f), box.element.get_extent(), 1e-4f);
    expect_near(Eigen::Vector3f(30.f, 0.f, 10.f), box.element.get_position(), 1e-4f);
    // The corner is back on the new box.
    expect_near(Eigen::Vector3f(12.f, -20.f, 15.f), box.handles->get_scale_handles()[3].get_position(), 1e-4f);
}

TEST(Draggable_box_write_back, moves_the_element_by_the_handle_displacement)
{
    Heat_box box(Eigen::Vector3f(30.f, 0.f, 10.f), turn_about_y(90.f));
    Draggable_point& handle = box.handles->get_translation_handles()[0];
    Eigen::Vector3f const rest_in_world =
        box.handles->get_position() + Eigen::Affine3f(box.handles->get_transform()) * handle.get_position();

    // This displacement is in world coordinates and is added to the element's position as it
    // stands.
    handle.drag(rest_in_world + Eigen::Vector3f(5.f, 0.f, -3.f));
    handle.update();
    box.element.accept(*box.handles);

    expect_near(Eigen::Vector3f(35.f, 0.f, 7.f), box.element.get_position(), 1e-4f);
    // After the step the handle is back at its rest point in the box frame.
    expect_near(Eigen::Vector3f(0.f, -20.f, 0.f), handle.get_position(), 1e-5f);

    // A second step moves on from there, not from where the first one started.
    box.drag(handle, Eigen::Vector3f(1.f, -20.f, 0.f));
    // Under a 90-degree turn about y, the box's x axis points along world -z, so one unit of local
    // x moves the element from z 7 to z 6.
    expect_near(Eigen::Vector3f(35.f, 0.f, 6.f), box.element.get_position(), 1e-4f);
}

TEST(Draggable_box_write_back, turns_the_element_about_its_own_centre)
{
    Heat_box stepped(Eigen::Vector3f(30.f, 0.f, 10.f));
    Draggable_point& handle = stepped.handles->get_rotation_handles()[0];
    // Each step leaves the handle back at rest, so a second 45-degree target turns a further 45
    // degrees from the new frame, and the two steps should equal one 90-degree turn.
    stepped.drag(handle, rotation_handle_at(45.f));
    expect_near(Eigen::Vector3f(-4.f, -20.f, 0.f), handle.get_position(), 1e-5f);
    stepped.drag(handle, rotation_handle_at(45.f));

    Heat_box turned_once(Eigen::Vector3f(30.f, 0.f, 10.f));
    turned_once.drag(turned_once.handles->get_rotation_handles()[0], rotation_handle_at(90.f));

    EXPECT_TRUE(stepped.element.get_transform().isApprox(turn_about_y(90.f), 1e-5f)) << stepped.element.get_transform();
    EXPECT_TRUE(turned_once.element.get_transform().isApprox(turn_about_y(90.f), 1e-5f))
        << turned_once.element.get_transform();
    expect_near(Eigen::Vector3f(30.f, 0.f, 10.f), stepped.element.get_position(), 1e-4f);
    // The turn is about the box's centre, so its bounding box stays centred where it was.
    EXPECT_TRUE(stepped.element.get_bounding_box().center().isApprox(Eigen::Vector3f(30.f, 0.f, 10.f), 1e-4f));
}

TEST(Draggable_box_write_back, sets_a_property_from_its_track_and_clamps_at_the_ends)
{
    Heat_box box(Eigen::Vector3f(30.f, 0.f, 10.f));
    Draggable_point& strength = box.handles->get_parameter_handles().at("strength");
    // x 1.95 is half of the 3.9 half-track, giving half of 50: 25. Points beyond either end clamp
    // to ±50.
    box.drag(strength, Eigen::Vector3f(1.95f, -20.f, -3.6f));
    EXPECT_FLOAT_EQ(25.f, box.element.get_strength());
    box.drag(strength, Eigen::Vector3f(100.f, -20.f, -3.6f));
    EXPECT_FLOAT_EQ(50.f, box.element.get_strength());
    box.drag(strength, Eigen::Vector3f(-100.f, -20.f, -3.6f));
    EXPECT_FLOAT_EQ(-50.f, box.element.get_strength());

    // The geometry is untouched by a property handle.
    expect_near(Eigen::Vector3f(30.f, 0.f, 10.f), box.element.get_position());
    expect_near(box_size, box.element.get_extent());
}

TEST(Draggable_box_properties, get_handles_only_when_ranged_floats)
{
    Heat_box box(Eigen::Vector3f::Zero());
    // Of the four properties added, only "flat" gets a handle: the unranged float, the int and the
    // bool get none, which leaves two handles with strength.
    Parameter unranged("unranged", 2.f, 0.f, 5.f);
    unranged._value_list.clear();
    box.element.add_property(unranged);
    box.element.add_property(Parameter("a_count", 3, 0, 10));
    box.element.add_property(Parameter("a_switch", true));
    box.element.add_property(Parameter("flat", 3.f, 3.f, 3.f));
    box.make_handles();

    auto& handles = box.handles->get_parameter_handles();
    EXPECT_EQ(2u, handles.size());
    ASSERT_EQ(1u, handles.count("flat"));
    // A range without width puts the handle at the start of its track; tracks
    // are numbered among the handled properties only.
    expect_near(Eigen::Vector3f(-3.9f, -20.f, -3.6f), handles.at("flat").get_position());
    // "flat" takes the first track at z -3.6, and strength moves to the next one, 3 units further
    // along at -6.6.
    expect_near(Eigen::Vector3f(0.f, -20.f, -6.6f), handles.at("strength").get_position());

    box.drag(handles.at("flat"), Eigen::Vector3f(2.f, -20.f, -3.6f));
    // On a range without width any drag gives the one value, 3.
    EXPECT_FLOAT_EQ(3.f, box.element.get_properties()["flat"]->get_value<float>());
}

TEST(Draggable_box_binding, follows_an_animated_element_and_survives_its_deletion)
{
    Capture_stdout quiet;
    auto barrier = std::make_unique<Moving_box_barrier>(Eigen::Vector3f(-1.f, -1.f, -1.f),
                                                        Eigen::Vector3f(1.f, 1.f, 1.f), 1.f, 2.f);
    // Passing the barrier binds the box to it, so the box reads the barrier's position live.
    Draggable_box box(barrier->get_position(), barrier->get_extent(), barrier->get_transform(),
                      barrier->get_properties(), barrier.get());
    barrier->set_position(Eigen::Vector3f(5.f, 0.f, 0.f));
    expect_near(Eigen::Vector3f(5.f, 0.f, 0.f), box.get_position());

    barrier.reset();
    // Once the element is destroyed, the box's link to it reads null.
    EXPECT_EQ(nullptr, box.get_level_element());
}

TEST(Draggable_box_write_back, reaches_each_kind_through_its_own_extent)
{
    Eigen::Vector3f const a(-1.f, -1.f, -1.f), b(1.f, 1.f, 1.f);
    Draggable_box box(Eigen::Vector3f(1.f, 2.f, 3.f), Eigen::Vector3f(4.f, 6.f, 8.f), turn_about_y(90.f),
                      Parameter_list());
    Eigen::Vector3f const extent(4.f, 6.f, 8.f);

    Capture_stdout out;
    Box_portal portal(a, b);
    // Each kind takes the extent (4, 6, 8). The charged barrier keeps its charge of 3, and the
    // plane takes x and y as its 2-D extent.
    portal.accept(box);
    expect_near(extent, portal.get_extent());
    Sphere_portal sphere(a, b);
    sphere.accept(box);
    expect_near(extent, sphere.get_extent());
    Molecule_releaser releaser(a, b, 1.f, 1.f);
    releaser.accept(box);
    expect_near(extent, releaser.get_box().sizes());
    Charged_barrier charged(a, b, 1.f, 2.f, 3.f);
    charged.accept(box);
    expect_near(extent, charged.get_extent());
    EXPECT_FLOAT_EQ(3.f, charged.get_charge());
    Plane_barrier plane(Eigen::Vector3f::Zero(), Eigen::Vector3f::UnitZ(), 1.f, 1.f);
    plane.accept(box);
    ASSERT_TRUE(plane.get_extent());
    EXPECT_TRUE(plane.get_extent()->isApprox(Eigen::Vector2f(4.f, 6.f)));
    // Each of the five accepts above prints one "Draggable_box::visit" line.
    EXPECT_EQ(5, [&] {
        int count = 0;
        for (size_t at = out.text().find("Draggable_box::visit"); at != std::string::npos;
             at = out.text().find("Draggable_box::visit", at + 1))
            ++count;
        return count;
    }());

    Capture_stdout tractor_out;
    Tractor_barrier tractor(a, b, 1.f);
    tractor.accept(box);
    expect_near(extent, tractor.get_extent());
    expect_near(Eigen::Vector3f(1.f, 2.f, 3.f), tractor.get_position());
    EXPECT_TRUE(tractor.get_transform().isApprox(turn_about_y(90.f)));
    // The tractor takes extent, position and transform without printing that line.
    EXPECT_EQ(std::string::npos, tractor_out.text().find("Draggable_box::visit"));
}

// Dragged out there, the element could be saved in no level file.
TEST(Draggable_box_write_back, keeps_the_element_within_the_reach_of_a_level)
{
    Heat_box box(Eigen::Vector3f(30.f, 0.f, 10.f));
    // A corner at 2e4 would carry the element beyond the level's reach, so the step is refused and
    // extent and corner stay as they were.
    box.drag(box.handles->get_scale_handles()[3], Eigen::Vector3f(2e4f, -20.f, 15.f));
    expect_near(box_size, box.element.get_extent(), 1e-4f);
    // The corner back where it was.
    expect_near(Eigen::Vector3f(10.f, -20.f, 10.f), box.handles->get_scale_handles()[3].get_position(), 1e-4f);

    box.drag(box.handles->get_translation_handles()[0], Eigen::Vector3f(2e4f, -20.f, 0.f));
    expect_near(Eigen::Vector3f(30.f, 0.f, 10.f), box.element.get_position(), 1e-4f);

    // Its corners at the reach: a turn would carry them beyond.
    Heat_box edge(Eigen::Vector3f(level_reach - 10.f, 0.f, 0.f));
    edge.drag(edge.handles->get_rotation_handles()[0], rotation_handle_at(45.f));
    EXPECT_TRUE(edge.element.get_transform().isIdentity());
    // Along the reach it still grows.
    edge.drag(edge.handles->get_scale_handles()[3], Eigen::Vector3f(10.f, -30.f, 30.f));
    expect_near(Eigen::Vector3f(20.f, 60.f, 60.f), edge.element.get_extent(), 1e-3f);
}
