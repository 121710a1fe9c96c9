/*
 * Tests the scene and panel draw visitors on their own, drawing one element at a time into an
 * offscreen target. SetUp prepares both visitors on the widget's context at the fixture size and
 * creates the target. Each test calls begin_frame before every visit, so each draw starts from a
 * black, depth-cleared target with the camera and scene light set. The tests then check the GL
 * state a visit leaves behind, such as polygon mode and lighting, and read the target back. They
 * count bright pixels or measure the bounding box of the orange pixels.
 */
#include "Renderer_fixture.h"

#include "gl/Particle_drawing.h"
#include "rendering/Frame_scope.h"
#include "rendering/Level_element_draw_visitor.h"
#include "rendering/Level_element_ui_draw_visitor.h"
#include "simulation/Charged_barrier.h"
#include "simulation/Tractor_barrier.h"

#include "support/Capture_stdout.h"
#include "support/Property_list.h"

#include <gmock/gmock.h>

#include <QRect>

#include <GL/gl.h>

// The visitors alone, drawing into a cleared target through the framing camera.
class Element_draw_visitors : public Renderer_test
{
protected:
    void SetUp() override
    {
        Renderer_test::SetUp();
        // With the base fixture skipped or failed there is no usable context, so neither visitor
        // is initialised.
        if (IsSkipped() || HasFatalFailure()) return;
        // Whatever the visitors print while initialising is swallowed for as long as this object
        // lives.
        Capture_stdout quiet;
        _scene.init(widget()->context(), QSize(width, height));
        _panels.init(widget()->context(), QSize(width, height));
        // begin_frame binds this target, so it must exist before any test draws.
        _target = make_target();
    }

    // Every draw in a test starts from this same state, so two draws of one element can be
    // compared byte for byte.
    void begin_frame()
    {
        gl()->glBindFramebuffer(GL_FRAMEBUFFER, _target->handle());
        gl()->glViewport(0, 0, width, height);
        // The clear is black with alpha 1, so any colour channel above the thresholds below must
        // have come from the visit.
        gl()->glClearColor(0.f, 0.f, 0.f, 1.f);
        gl()->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // The camera matrices are loaded again each frame, so whatever a previous visit left on
        // the matrix stacks cannot shift the next draw.
        _camera.loadProjectionMatrix();
        _camera.loadModelViewMatrix();
        glEnable(GL_DEPTH_TEST);
        set_scene_light();
    }

    // The readback holds four bytes per pixel, so the loop steps by 4 and tests only red, green
    // and blue. Alpha is 1 everywhere after the clear. A pixel counts when any of the three
    // exceeds 8: (9, 0, 0, 255) is lit, (8, 8, 8, 255) is not.
    int lit_pixels()
    {
        std::vector<unsigned char> const all = pixels(*_target);
        int lit = 0;
        for (size_t i = 0; i < all.size(); i += 4)
            if (all[i] > 8 || all[i + 1] > 8 || all[i + 2] > 8) ++lit;
        return lit;
    }

    // The rows and columns that orange pixels reach: where a tractor's
    // particles are, apart from its grey wheel.
    QRect orange_pixels()
    {
        std::vector<unsigned char> const all = pixels(*_target);
        QRect reached;
        // Pixel i lies in column i % width and row i / width: with a width of 200, i = 450 is
        // column 50, row 2. Uniting 1×1 rectangles gives the bounding box of all matches, and an
        // empty QRect when none match.
        for (int i = 0; i < width * height; ++i)
        {
            int const red = all[4 * i];
            // Grey has red close to green and fails the "more than twice green" test, while orange
            // passes: (200, 90, 0) counts and (120, 120, 120) does not.
            if (red > 24 && red > 2 * all[4 * i + 1]) reached |= QRect(i % width, i / width, 1, 1);
        }
        return reached;
    }

    Level_element_draw_visitor _scene;
    Level_element_ui_draw_visitor _panels;
    std::unique_ptr<QGLFramebufferObject> _target;
};

TEST_F(Element_draw_visitors, every_visit_leaves_polygons_filled_after_its_outlines)
{
    add_every_kind_of_element(*_level);
    begin_frame();
    for (auto const& element : _level->_level_elements)
    {
        // Fill mode is set before each visit, so a visit that switches to line mode for its
        // outlines and does not switch back is caught on the element that did it.
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        element->accept(_scene);
        GLint mode[2] = {0, 0};
        glGetIntegerv(GL_POLYGON_MODE, mode);
        // The element's dynamic type names the culprit in the failure message.
        EXPECT_EQ(GL_FILL, mode[0]) << typeid(*element).name();
        EXPECT_EQ(GL_FILL, mode[1]) << typeid(*element).name();
    }
    // Across all elements at least 1000 pixels must be lit, which shows the visits actually drew.
    EXPECT_GT(lit_pixels(), 1000);
    EXPECT_THAT(gl_errors(), ::testing::IsEmpty());
}

// Whether an element is lit is its own business: drawn after a lit element or
// after an unlit one, it looks the same, and the next one finds the lighting as
// it was.
TEST_F(Element_draw_visitors, every_element_looks_the_same_whatever_lighting_it_finds_and_leaves_it_so)
{
    add_every_kind_of_element(*_level);
    std::vector<Level_element*> elements;
    // Both the permanent and the temporary elements are drawn, so every kind the level holds is
    // covered.
    for (auto const& element : _level->_level_elements) elements.push_back(element.get());
    for (auto const& element : _level->_temporary_elements) elements.push_back(element.get());

    for (Level_element* element : elements)
    {
        std::vector<unsigned char> drawn[2];
        // drawn is indexed by the bool, so drawn[0] is the unlit run and drawn[1] the lit one,
        // each from a fresh frame.
        for (bool const lit : {false, true})
        {
            begin_frame();
            if (lit)
                glEnable(GL_LIGHTING);
            else
                glDisable(GL_LIGHTING);
            element->accept(_scene);
            // The visit must leave lighting exactly as it found it, on or off.
            EXPECT_EQ(lit, glIsEnabled(GL_LIGHTING) == GL_TRUE) << typeid(*element).name();
            drawn[lit] = pixels(*_target);
        }
        // The whole readback is compared, so any pixel that differs between the two lighting
        // states fails the test.
        EXPECT_TRUE(drawn[0] == drawn[1]) << typeid(*element).name() << " depends on the lighting drawn before it";
    }
    EXPECT_THAT(gl_errors(), ::testing::IsEmpty());
}

TEST_F(Element_draw_visitors, a_plane_barrier_is_drawn_only_with_an_extent)
{
    Plane_barrier unbounded(Eigen::Vector3f(0, 0, 0), Eigen::Vector3f(0, -1, 0), 10.f, 2.f);
    // Even while selected, the unbounded plane must draw nothing at all, not even a highlight.
    unbounded.set_selected(true);
    begin_frame();
    unbounded.accept(_scene);
    EXPECT_EQ(0, lit_pixels());

    // The same plane with an extent of 20 by 10 as its last argument.
    Plane_barrier bounded(Eigen::Vector3f(0, 0, 0), Eigen::Vector3f(0, -1, 0), 10.f, 2.f, Eigen::Vector2f(20, 10));
    begin_frame();
    bounded.accept(_scene);
    EXPECT_GT(lit_pixels(), 50);
}

TEST_F(Element_draw_visitors, only_elements_whose_properties_the_player_edits_get_a_panel)
{
    using V = Eigen::Vector3f;
    Brownian_box heat(V(-10, -10, -10), V(10, 10, 10), 20.f);
    Charged_barrier charged(V(-5, -5, -5), V(5, 5, 5), 100.f, 3.f, 4.f);
    Tractor_barrier tractor(V(-5, -5, -5), V(5, 5, 5), 3.f);
    std::vector<Level_element*> const elements{&heat, &charged, &tractor};
    for (Level_element* element : elements)
    {
        // Move, scale and rotate rights alone give no panel. Only the Property flag, set next,
        // does.
        element->set_user_editable(Level_element::Translate | Level_element::Scale | Level_element::Rotate);
        begin_frame();
        element->accept(_panels);
        EXPECT_EQ(0, lit_pixels()) << typeid(*element).name();

        element->set_user_editable(Level_element::Property);
        begin_frame();
        element->accept(_panels);
        // More than 150 lit pixels shows that a panel was drawn for this kind.
        EXPECT_GT(lit_pixels(), 150) << typeid(*element).name();
    }
    EXPECT_THAT(gl_errors(), ::testing::IsEmpty());
}

// The stream runs along the tractor's own x axis, turned with it, in points no
// bigger than the scene's other particles, also under the play screen's point
// attenuation.
TEST_F(Element_draw_visitors, a_tractor_draws_its_stream_in_its_own_frame_as_fine_particles)
{
    // Deep along the view and thin across it: the stream is a line on the screen.
    Tractor_barrier tractor(Eigen::Vector3f(-20, -20, -0.2f), Eigen::Vector3f(20, 20, 0.2f), 3.f);
    // The strength is raised, then 100 steps of 0.04 (4 s) run, so a stream of particles exists
    // before drawing.
    tractor.apply_parameters(Property_list().set("tractor_strength", 10.f).list());
    for (int i = 0; i < 100; ++i) tractor.animate(0.04f);
    ASSERT_GT(tractor.get_particles().size(), 5u);

    QRect drawn[2];
    // drawn[0] is the unturned tractor at the origin and drawn[1] the turned one moved to z = -15.
    for (bool const turned : {false, true})
    {
        // Turned, its x axis points up the screen (world z), from below the centre.
        Eigen::Matrix4f transform = Eigen::Matrix4f::Identity();
        if (turned)
            transform.topLeftCorner<3, 3>() = Eigen::AngleAxisf(-float(M_PI) / 2.f, Eigen::Vector3f::UnitY()).matrix();
        tractor.set_transform(transform);
        tractor.set_position(Eigen::Vector3f(0.f, 0.f, turned ? -15.f : 0.f));
        begin_frame();
        // Point parameters are switched on only around the visit, so the readback and later frames
        // are unaffected.
        set_point_parameters(true);
        tractor.accept(_scene);
        set_point_parameters(false);
        drawn[turned] = orange_pixels();
    }

    // Width and height are measured on the orange bounding box, so the grey wheel does not widen
    // it.
    EXPECT_GT(drawn[0].width(), width / 4) << "along the screen";
    EXPECT_LE(drawn[0].height(), 4) << "fine points, not discs";
    EXPECT_GT(drawn[1].height(), height / 4) << "up the screen";
    EXPECT_LE(drawn[1].width(), 4) << "fine points, not discs";
    // The turned stream's centre lies more than 10 rows from the unturned one, which shows the
    // tractor's position is applied in its own frame.
    EXPECT_LT(drawn[1].center().y(), drawn[0].center().y() - 10) << "about the tractor's own position";
    EXPECT_THAT(gl_errors(), ::testing::IsEmpty());
}
