#include "rendering/Element_panel_geometry.h"
#include "rendering/Level_element_ui_draw_visitor.h"
#include "simulation/Brownian_box.h"
#include "simulation/Charged_barrier.h"
#include "simulation/Tractor_barrier.h"
#include "widgets/Draggable_box.h"

#include "gl/Render_target.h"
#include "support/Capture_stdout.h"
#include "support/Gl_test.h"
#include "support/Scratch_data_tree.h"

#include <QGLWidget>

#include <Eigen/Geometry>
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Where a property knob stops at either end, in its element's frame.
struct Knob_track
{
    std::string property;
    float low_x;
    float high_x;
    float z;
};

// The knobs of the handle box a screen builds for `element`, each dragged
// past both ends of its track.
std::vector<Knob_track> knob_tracks(Level_element& element, Eigen::Vector3f const& extent)
{
    Draggable_box box(element.get_position(), extent, element.get_transform(), element.get_properties());
    Eigen::Affine3f const frame = Eigen::Translation3f(box.get_position()) * Eigen::Affine3f(box.get_transform());
    std::vector<Knob_track> tracks;
    for (auto& [name, knob] : box.get_parameter_handles())
    {
        Eigen::Vector3f const rest = knob.get_position();
        knob.drag(frame * Eigen::Vector3f(rest.x() - 100.f, rest.y(), rest.z()));
        float const low = knob.get_position().x();
        knob.drag(frame * Eigen::Vector3f(rest.x() + 100.f, rest.y(), rest.z()));
        tracks.push_back({name, low, knob.get_position().x(), knob.get_position().z()});
    }
    return tracks;
}

// The longest stretch of opaque texels in one row: the scales are painted
// opaque over see-through glass, the words and icons in shorter strokes.
struct Opaque_run
{
    int first = 0;
    int end = 0; // one past the last
    int length() const { return end - first; }
};

Opaque_run longest_opaque_run(std::vector<unsigned char> const& rgba, int width, int row)
{
    Opaque_run longest, current;
    for (int x = 0; x < width; ++x)
    {
        bool const opaque = rgba[(size_t(row) * width + x) * 4 + 3] >= 250;
        if (!opaque)
        {
            current = Opaque_run{x + 1, x + 1};
            continue;
        }
        current.end = x + 1;
        if (current.length() > longest.length()) longest = current;
    }
    return longest;
}

// The panel seen straight on, its quad filling a target of one pixel per
// texel, so that the frame shows exactly what the player sees on the panel.
class Element_panel : public Gl_test
{
protected:
    static constexpr int width = 824;
    static constexpr int height = 347;

    void SetUp() override
    {
        Gl_test::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        _data = std::make_unique<Scratch_data_tree>();
        for (char const* file : {"brownian_panel.png", "tractor_panel.png", "panel_charged_barrier.png"})
            _data->copy_from_game(QString("textures/") + file);
        _panels.init(widget()->context(), QSize(width, height));
    }

    // RGBA rows from the bottom up, the panel's blending off so that its own
    // alpha arrives.
    std::vector<unsigned char> render(Level_element& element)
    {
        using namespace element_panel;
        Render_target target(*gl(), width, height);
        EXPECT_TRUE(target.complete());
        glPushAttrib(GL_ENABLE_BIT);
        glDisable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_LIGHTING);
        glDisable(GL_CULL_FACE);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-half_width, half_width, centre_z - half_height, centre_z + half_height, -100.0, 100.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // Looking along the element's y: x to the right, z up.
        glRotatef(-90.f, 1.f, 0.f, 0.f);
        Eigen::Vector3f const& position = element.get_position();
        glTranslatef(-position.x(), -position.y(), -position.z());
        element.accept(_panels);
        glPopAttrib();
        EXPECT_EQ(GLenum(GL_NO_ERROR), gl()->glGetError());
        return target.pixels();
    }

    static float column_of(float x) { return (x / element_panel::half_width + 1.f) / 2.f * width; }
    static float row_of(float z)
    {
        return ((z - element_panel::centre_z) / element_panel::half_height + 1.f) / 2.f * height;
    }

    std::unique_ptr<Scratch_data_tree> _data;
    Level_element_ui_draw_visitor _panels;
    Capture_stdout _quiet;
};

struct Panel_case
{
    Level_element* element;
    Eigen::Vector3f extent;
    std::vector<std::string> knobs; // top row first
};

} // namespace

TEST_F(Element_panel, every_knob_stops_on_the_end_marks_of_its_own_scale_and_no_scale_lies_where_no_knob_runs)
{
    using V = Eigen::Vector3f;
    Brownian_box heat(V(-10, -10, -10), V(10, 10, 10), 20.f);
    Charged_barrier charged(V(-5, -5, -5), V(5, 5, 5), 100.f, 3.f, 4.f);
    Tractor_barrier tractor(V(-5, -5, -5), V(5, 5, 5), 3.f);
    // The tractor's panel says reach above drive.
    std::vector<Panel_case> const panels{{&heat, heat.get_extent(), {"strength"}},
                                         {&charged, charged.get_extent(), {"charge"}},
                                         {&tractor, tractor.get_extent(), {"radius", "tractor_strength"}}};

    for (Panel_case const& panel : panels)
    {
        Level_element& element = *panel.element;
        SCOPED_TRACE(typeid(element).name());
        element.set_user_editable(Level_element::Property);
        std::vector<Knob_track> const tracks = knob_tracks(element, panel.extent);
        ASSERT_EQ(panel.knobs.size(), tracks.size());
        std::vector<unsigned char> const frame = render(element);

        std::vector<float> knob_rows;
        float track_length = 0.f;
        for (size_t i = 0; i < tracks.size(); ++i)
        {
            Knob_track const& track = tracks[i];
            EXPECT_EQ(panel.knobs[i], track.property);
            if (i > 0)
            {
                EXPECT_LT(track.z, tracks[i - 1].z) << "rows run downwards in name order";
            }
            float const row = row_of(track.z);
            Opaque_run const scale = longest_opaque_run(frame, width, int(row));
            EXPECT_NEAR(column_of(track.low_x), scale.first, 4.f) << track.property << " low end";
            EXPECT_NEAR(column_of(track.high_x), scale.end, 4.f) << track.property << " high end";
            knob_rows.push_back(row);
            track_length = column_of(track.high_x) - column_of(track.low_x);
        }

        // The plate's rim aside, no row away from the knobs carries a scale.
        int const rim = 14;
        std::vector<int> stray_rows;
        for (int row = rim; row < height - rim; ++row)
        {
            bool near_knob = false;
            for (float knob_row : knob_rows) near_knob |= std::abs(row - knob_row) <= 12.f;
            if (!near_knob && longest_opaque_run(frame, width, row).length() >= track_length / 2.f)
                stray_rows.push_back(row);
        }
        if (!stray_rows.empty())
            ADD_FAILURE() << stray_rows.size() << " rows carry a scale where no knob runs, the first "
                          << stray_rows.front() << " from the bottom";
    }
}
