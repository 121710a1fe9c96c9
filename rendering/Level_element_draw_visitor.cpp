/*
 * Draws each kind of level element with fixed-function OpenGL in the element's own frame, taking
 * its colours and geometry from the GL-free helpers of Element_looks. Each visit opens an
 * Element_frame. On leaving scope the frame pops the element's matrix, turns polygons back to
 * filled and puts lighting back as it was found, so state changed inside one visit does not carry
 * into the next. Line widths are set back to 1 by each step that widens them. init loads the
 * shader programs, textures and meshes. Particle drawing is skipped while the particle program is
 * null, so visits before init still draw the plain geometry.
 */
#include "rendering/Level_element_draw_visitor.h"

#include "gl/GL_utilities.h"
#include "gl/Particle_drawing.h"
#include "rendering/Data_files.h"
#include "rendering/Element_looks.h"
#include "rendering/Frame_scope.h"
#include "simulation/Atom_cannon.h"
#include "simulation/Box_barrier.h"
#include "simulation/Brownian_box.h"
#include "simulation/Charged_barrier.h"
#include "simulation/Molecule_releaser.h"
#include "simulation/Particle_system_element.h"
#include "simulation/Plane_barrier.h"
#include "simulation/Portal.h"
#include "simulation/Tractor_barrier.h"

#include <QGLShaderProgram>
#include <QOpenGLContext>

#include <GL/gl.h>

#include <cmath>

namespace
{

void set_lighting(bool lit)
{
    if (lit)
        glEnable(GL_LIGHTING);
    else
        glDisable(GL_LIGHTING);
}

// The element's own frame for as long as it lives. The lighting is given back
// as it was found, so that no element's look depends on what was drawn before.
class Element_frame
{
public:
    // Lighting is read before the visit changes it, so the destructor can restore it.
    explicit Element_frame(Level_element const& element) : _was_lit(glIsEnabled(GL_LIGHTING) == GL_TRUE)
    {
        Eigen::Vector3f const& position = element.get_position();
        // The push comes before both the translation and the transform, so the single pop in the
        // destructor undoes both. The transform applies about the element's position.
        glPushMatrix();
        glTranslatef(position.x(), position.y(), position.z());
        glMultMatrixf(element.get_transform().data());
    }
    ~Element_frame()
    {
        glPopMatrix();
        // Polygons are left filled even when a visit ended in line mode.
        set_fill_polygons();
        set_lighting(_was_lit);
    }

    // A copy would pop the matrix a second time.
    Element_frame(Element_frame const&) = delete;
    Element_frame& operator=(Element_frame const&) = delete;

private:
    bool const _was_lit;
};

void set_color(Color4 const& c)
{
    glColor4f(c.r, c.g, c.b, c.a);
}

void set_color(Color const& c, float alpha = 1.f)
{
    glColor4f(c.r, c.g, c.b, alpha);
}

// A level read from a file may hold an element whose box was never set.
// Outlines are drawn two pixels wide, or they vanish at the field's distance.
void draw_local_box(Eigen::AlignedBox3f const& box, bool wireframe, float scale = 1.f)
{
    // An Eigen box with min above max in any axis is empty, and nothing is drawn for it.
    if (box.isEmpty()) return;
    if (wireframe) glLineWidth(2.f);
    draw_box(box.center(), box.sizes(), scale, wireframe);
    if (wireframe) glLineWidth(1.f);
}

void draw_highlight(Level_element const& element, Eigen::AlignedBox3f const& box, Color4 const& color,
                    float scale = 1.05f)
{
    // Unselected elements return here without touching the colour or polygon mode.
    if (!element.is_selected()) return;
    set_color(color);
    draw_local_box(box, true, scale);
    // The outline was drawn in line mode, and the next draw expects filled polygons.
    set_fill_polygons();
}

// Each cell lies in the z = 0 plane, spanning 0..1 in x and bottom..top in y. Its colour is set
// per cell between glBegin and glEnd.
void draw_gauge_cells(std::vector<Gauge_cell> const& cells)
{
    glBegin(GL_QUADS);
    for (Gauge_cell const& cell : cells)
    {
        set_color(gauge_cell_color(cell.filled));
        glVertex3f(0.f, cell.bottom, 0.f);
        glVertex3f(1.f, cell.bottom, 0.f);
        glVertex3f(1.f, cell.top, 0.f);
        glVertex3f(0.f, cell.top, 0.f);
    }
    glEnd();
}

// Beside a tall box, under a wide one; one cell per required molecule.
void draw_capture_gauge(Eigen::AlignedBox3f const& box, Molecule_capture_condition const& condition)
{
    if (box.isEmpty()) return;
    Eigen::Vector3f const extent = box.sizes();
    glPushMatrix();
    // A taller than wide box gets the gauge standing 1.5 beyond its +x side, scaled to the box's
    // height. Otherwise the gauge lies 1.5 below the box, scaled to its width and turned so its
    // height runs along x. Both sit at the near (-y) face.
    if (extent.z() > extent.x())
    {
        glTranslatef(extent.x() / 2.f + 1.5f, -extent.y() / 2.f, 0.f);
        glScalef(1.f, 1.f, extent.z());
    }
    else
    {
        glTranslatef(0.f, -extent.y() / 2.f, -extent.z() / 2.f - 1.5f);
        glScalef(extent.x(), 1.f, 1.f);
        glRotatef(90.f, 0.f, 1.f, 0.f);
    }
    // The turn about x maps the cells' (x, y) onto (x, z), and the shift centres that unit square
    // on the origin before the scale is applied.
    glTranslatef(-0.5f, 0.f, -0.5f);
    glRotatef(90.f, 1.f, 0.f, 0.f);
    draw_gauge_cells(gauge_cells(condition.get_min_captured_molecules(), condition.get_num_captured_molecules()));
    glPopMatrix();
}

void draw_ring_gauge(Molecule_capture_condition const& condition)
{
    int const required = condition.get_min_captured_molecules();
    // span and ring_arc_steps both divide by required, so there is no ring when nothing is
    // required.
    if (required < 1) return;
    int const captured = condition.get_num_captured_molecules();
    int const steps = ring_arc_steps(required);
    // With required 4, each arc spans 81 degrees and the arcs are 90 degrees apart, leaving
    // 9-degree gaps.
    float const span = 2.f * float(M_PI) * 0.9f / float(required);
    glPushMatrix();
    for (int arc = 0; arc < required; ++arc)
    {
        set_color(gauge_cell_color(arc < captured));
        glBegin(GL_TRIANGLE_STRIP);
        // Steps + 1 pairs of vertices are drawn, on radius 1 and radius 1.1 in the caller's scaled
        // sphere frame.
        for (int j = 0; j <= steps; ++j)
        {
            float const angle = float(j) * span / float(steps);
            glVertex3f(std::cos(angle), std::sin(angle), 0.f);
            glVertex3f(1.1f * std::cos(angle), 1.1f * std::sin(angle), 0.f);
        }
        glEnd();
        // The rotations add up from arc to arc inside this push, so arc k starts at k / required
        // of a turn.
        glRotatef(360.f / float(required), 0.f, 0.f, 1.f);
    }
    glPopMatrix();
}

void draw_release_arrow(Molecule_releaser const& releaser)
{
    // With an empty box the extent is 0, so the arrow has no pulse and runs from 0 to f * 10 + 2.
    float const extent_x = releaser.get_box().isEmpty() ? 0.f : releaser.get_box().sizes().x();
    std::optional<Release_arrow> const arrow =
        release_arrow(releaser.get_num_released_molecules(), releaser.get_num_max_molecules(),
                      releaser.get_release_progress(), extent_x);
    if (!arrow) return;
    // Lighting stays off for the rest of the visit, and Element_frame restores it.
    set_lighting(false);
    glLineWidth(3.f);
    glColor4f(0.3f, 0.35f, 0.7f, 0.6f);
    glPushMatrix();
    glRotatef(90.f, 1.f, 0.f, 0.f);
    draw_arrow(Eigen::Vector3f(arrow->from_x, 0.f, 0.f), Eigen::Vector3f(arrow->to_x, 0.f, 0.f), arrow->head);
    glPopMatrix();
    glLineWidth(1.f);
}

// Nothing before init has built the program.
template <class Particle_type>
void draw_points(QGLShaderProgram const* program, std::vector<Particle_type> const& particles, float height,
                 bool with_colors)
{
    // Nothing is drawn while the program is null.
    if (program) draw_particles(program->programId(), particles, height, with_colors);
}

// The rectangle is centred on the origin in the z = 0 plane.
void draw_quad_outline(float half_x, float half_y)
{
    glBegin(GL_LINE_LOOP);
    glVertex3f(-half_x, -half_y, 0.f);
    glVertex3f(half_x, -half_y, 0.f);
    glVertex3f(half_x, half_y, 0.f);
    glVertex3f(-half_x, half_y, 0.f);
    glEnd();
}

} // namespace

Level_element_draw_visitor::Level_element_draw_visitor() = default;

Level_element_draw_visitor::~Level_element_draw_visitor() = default;

void Level_element_draw_visitor::init(QGLContext const* context, QSize const& size)
{
    initialize_gl_functions(_gl);
    // Particle sizes are scaled to the viewport height against 768 pixels, so a 1536-pixel-tall
    // view doubles them.
    _particle_height_scale = float(size.height()) / 768.f;
    _temperature_program = load_data_program(context, "shaders/temperature.vert", "shaders/test.frag");
    // Calling init again replaces each texture handle through reset.
    _brownian_panel_texture.reset(load_data_texture(_gl, "textures/brownian_panel.png", true));
    _releaser_mesh = load_data_mesh("meshes/molecule_releaser.obj");
    _tractor_circle_mesh = load_data_mesh("meshes/tractor_circle.obj");
    _sphere_mesh = load_data_mesh("meshes/icosphere_3.obj");
    _releaser_texture.reset(load_data_texture(_gl, "textures/molecule_releaser.png", false));
    _particle_texture.reset(load_data_texture(_gl, "textures/particle.png", true));
    _particle_program = load_data_program(context, "shaders/distance_particle.vert", "shaders/particle.frag");
}

void Level_element_draw_visitor::visit(Particle_system_element& element)
{
    // With no particles, no frame or GL state change happens at all.
    if (element.get_particles().empty()) return;
    Element_frame const frame(element);
    set_lighting(false);
    glEnable(GL_BLEND);
    draw_points(_particle_program.get(), element.get_particles(), _particle_height_scale * 48.f, true);
    // No texture stays bound for the draws that follow.
    glBindTexture(GL_TEXTURE_2D, 0);
}

void Level_element_draw_visitor::visit(Brownian_box& element)
{
    Element_frame const frame(element);
    Color const color = brownian_color(element.get_strength());
    set_color(color);
    set_lighting(false);
    // The points are drawn without per-particle colours, right after the strength colour has been
    // set.
    draw_points(_particle_program.get(), element.get_particles(), _particle_height_scale * 24.f, false);
    glBindTexture(GL_TEXTURE_2D, 0);
    set_lighting(true);
    // The box outline uses the same colour at 0.4 alpha, this time lit.
    set_color(color, 0.4f);
    draw_local_box(element.get_box(), true);
    draw_highlight(element, element.get_box(), highlight_color);
}

void Level_element_draw_visitor::visit(Sphere_portal& element)
{
    Element_frame const frame(element);
    set_lighting(false);
    Eigen::AlignedBox3f const box = element.get_box();
    // For an empty box the sphere and ring are skipped, but the particles are still drawn.
    if (!box.isEmpty())
    {
        glColor4f(0.3f, 0.8f, 0.4f, 0.6f);
        Eigen::Vector3f const center = box.center();
        Eigen::Vector3f const half = box.sizes() / 2.f;
        glPushMatrix();
        glTranslatef(center.x(), center.y(), center.z());
        // The unit sphere mesh, scaled by the half sizes, becomes an ellipsoid that just fits the
        // box.
        glScalef(half.x(), half.y(), half.z());
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        draw_mesh(_sphere_mesh);
        set_fill_polygons();
        // The ring is built in its own x-y plane; this turn lays it in the box's x-z plane, just
        // outside the sphere at radius 1 to 1.1.
        glRotatef(90.f, 1.f, 0.f, 0.f);
        draw_ring_gauge(element.get_end_condition());
        glPopMatrix();
    }
    draw_points(_particle_program.get(), element.get_particles(), _particle_height_scale * 48.f, true);
    // A scale of 1 makes the highlight trace the box exactly rather than 5 percent larger.
    draw_highlight(element, box, portal_highlight_color, 1.f);
}

void Level_element_draw_visitor::visit(Box_portal& element)
{
    Element_frame const frame(element);
    set_lighting(true);
    glColor4f(0.3f, 0.8f, 0.4f, 0.6f);
    draw_local_box(element.get_box(), true);
    set_fill_polygons();
    // The gauge and the particles are drawn unlit, while the outline above is lit.
    set_lighting(false);
    draw_capture_gauge(element.get_box(), element.get_end_condition());
    draw_points(_particle_program.get(), element.get_particles(), _particle_height_scale * 48.f, true);
    draw_highlight(element, element.get_box(), portal_highlight_color);
}

void Level_element_draw_visitor::visit(Molecule_releaser& element)
{
    Element_frame const frame(element);
    set_lighting(false);
    glColor4f(0.3f, 0.35f, 0.7f, 0.6f);
    draw_local_box(element.get_box(), true);
    set_fill_polygons();
    for (Targeted_particle_system const& group : element.get_particle_groups())
        draw_points(_particle_program.get(), group.get_particles(), _particle_height_scale * 48.f, true);
    draw_highlight(element, element.get_box(), highlight_color);
    // The arrow comes last because it turns lighting off and widens lines.
    draw_release_arrow(element);
}

void Level_element_draw_visitor::visit(Charged_barrier& element)
{
    Element_frame const frame(element);
    set_lighting(true);
    // The solid box is lit and tinted by the charge, grey at zero and leaning towards a palette
    // pole as the charge grows.
    set_color(charged_barrier_color(element.get_charge()));
    draw_local_box(element.get_box(), false);
    draw_highlight(element, element.get_box(), highlight_color);
}

void Level_element_draw_visitor::visit(Moving_box_barrier& element)
{
    // A moving box barrier looks the same as a plain one.
    draw_box_barrier(element);
}

void Level_element_draw_visitor::visit(Tractor_barrier& element)
{
    Element_frame const frame(element);
    set_lighting(false);
    // Through the particle program like every other particle in the scene: a bare
    // GL point would take the scene's distance attenuation and swell to the
    // largest point size.
    draw_points(_particle_program.get(), tractor_particles_to_draw(element.get_particles()),
                _particle_height_scale * 24.f, true);
    set_lighting(true);

    Eigen::Vector3f const extent = element.get_extent();
    if (!element.get_box().isEmpty())
    {
        glColor4f(0.3f, 0.3f, 0.3f, 1.f);
        glPushMatrix();
        // Read from the bottom up: the mesh is turned 90 degrees about z, then by the element's
        // rotation angle about x, then scaled to the extent, with y at 0.95.
        glScalef(extent.x(), 0.95f * extent.y(), extent.z());
        glRotatef(element.get_rotation_angle(), 1.f, 0.f, 0.f);
        glRotatef(90.f, 0.f, 0.f, 1.f);
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        draw_mesh(_tractor_circle_mesh);
        set_fill_polygons();
        glPopMatrix();
    }
    draw_highlight(element, element.get_box(), highlight_color);
}

void Level_element_draw_visitor::visit(Blow_barrier& element)
{
    Element_frame const frame(element);
    set_lighting(true);
    glColor4f(0.5f, 0.6f, 0.8f, 1.f);
    Eigen::AlignedBox3f const box = element.get_box();
    draw_local_box(box, false);
    draw_highlight(element, box, highlight_color);
    // Only the arrow needs the box's sizes; the box and highlight above draw nothing for an empty
    // box.
    if (box.isEmpty()) return;

    int const axis = element.get_axis();
    // The arrow starts at the box face on the positive side of the axis. For axis 1 and a box 20
    // tall in y, it runs from (0, 10, 0) to (0, 25, 0).
    Eigen::Vector3f const from = Eigen::Vector3f::Unit(axis) * box.sizes()[axis] / 2.f;
    Eigen::Vector3f const to = from + Eigen::Vector3f::Unit(axis) * 15.f;
    set_lighting(false);
    glLineWidth(3.f);
    glPushMatrix();
    glRotatef(90.f, 1.f, 0.f, 0.f);
    draw_arrow(from, to, 0.2f);
    glPopMatrix();
    glLineWidth(1.f);
}

void Level_element_draw_visitor::visit(Box_barrier& element)
{
    draw_box_barrier(element);
}

void Level_element_draw_visitor::visit(Plane_barrier& element)
{
    // A plane with no extent is not drawn, and no frame is opened for it.
    boost::optional<Eigen::Vector2f> const& extent = element.get_extent();
    if (!extent) return;
    Element_frame const frame(element);
    set_lighting(false);
    glLineWidth(3.f);
    glColor4f(0.7f, 0.7f, 0.7f, 1.f);
    draw_quad_outline(extent->x() / 2.f, extent->y() / 2.f);
    if (element.is_selected())
    {
        set_color(highlight_color);
        // At 0.55 of the extent against the outline's 0.5, the highlight sits 10 percent outside
        // the plane on each side.
        draw_quad_outline(0.55f * extent->x(), 0.55f * extent->y());
    }
    glLineWidth(1.f);
}

void Level_element_draw_visitor::draw_box_barrier(Box_barrier const& element)
{
    Element_frame const frame(element);
    set_lighting(true);
    glColor4f(0.7f, 0.7f, 0.7f, 1.f);
    draw_local_box(element.get_box(), false);
    draw_highlight(element, element.get_box(), highlight_color);
}
