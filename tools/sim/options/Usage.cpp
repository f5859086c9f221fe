/*
 * Prints the help text of gelvora-sim to a stream the caller chooses. The whole text is one raw
 * string literal sent in a single insertion, so nothing in it is computed. Defaults, option names
 * and exit codes are typed out by hand, and nothing here ties them to the code that applies them.
 * A change to an option therefore has to be made in this text as well.
 */
#include "tools/sim/options/CommandLine.h"

#include <ostream>

// Neither flushes nor checks the stream; a caller that must know whether the text arrived has to
// test `out` afterwards. It keeps no state, so it can be called repeatedly and on different
// streams.
void PrintUsage(std::ostream& out) {
    // The text starts right after the opening parenthesis, so no blank line comes first, and it
    // ends with its own line break. Quotes, backslashes and line breaks go out as typed, and "%d"
    // stays as it is, since no formatting function reads it. A closing parenthesis directly
    // followed by a double quote would end the literal early; text that needs that pair calls for
    // a delimiter, as in R"x(...)x". Descriptions start in one column, and an option too long for
    // its column puts its description on the next line. --density has two entries, for imported
    // bodies and for fem, to be kept in step.
    out << R"(Usage: gelvora-sim [OPTION]...
       gelvora-sim [--max-memory SIZE] --check FILE... [--format json] [import options]
       gelvora-sim --decode-bmp FILE OUT.ppm
Builds a spring-network lattice (or reads a mesh file, or sets up a
demonstration), steps it and writes the node states.

Mesh:
  --lattice NX NY NZ      lattice size in nodes (default 4 4 4)
  --no-diagonals          no space-diagonal springs
  --mesh FILE             read the mesh from a file instead: a mesh-definition
                          file, or a body imported by its extension from a
                          volume mesh (.msh, .vtk, .node/.ele) or a surface
                          (.stl, .obj, .ply, .off; closed ones are filled with
                          tetrahedra, open ones become shells)
  --mass M                node mass (default 0.2; a mesh file keeps its own
                          masses unless --mass is given)
  --spring-constant K     spring constant (default 1.5)
  --damping C             damping coefficient (default 0.4)
  --pre-tension P         rest length = distance * (1 - P) (default 0)
  --density D             imported body: mass per unit volume (default: the
                          least that keeps the body stable at dt 0.1)
  --stiffness E           imported body: spring stiffness per unit area
                          (default 60; k = E * V_e / L_e^2 per edge)
  --mesh-size H           imported surface: tetrahedron size as a fraction of
                          the body's largest extent (default 0.06)
  --keep-units            imported body: keep the file's coordinates instead
                          of scaling the largest extent to 3 and centring
  --spacing S             lattice node distance in metres (default: 2 / the
                          largest lattice size)
  --material NAME         springs (default) or fem: the lattice's cells (five
                          tetrahedra each) or the imported tetrahedra become
                          corotational linear finite elements; lengths are
                          metres, and the spring values do not act; the
                          projective integrator holds them by strain
                          constraints per tetrahedron
  --young E               fem: Young's modulus in Pa (default 1e6)
  --poisson NU            fem: Poisson's ratio (default 0.45)
  --density RHO           fem: density in kg/m^3 (default 1000); node masses
                          are rho times the elements' volumes, lumped
  --mass-damping A        fem: Rayleigh damping A M, in 1/s (default 0.5)
  --stiffness-damping B   fem: Rayleigh damping B K, in s (default 0.01)
  --rotate AX AY AZ       turn the mesh once, in degrees (about x, then z, then y)
  --scene FILE            build a world of several bodies and obstacles from a
                          scene file (JSON; see the README); --mass, the spring
                          values and the import options are its bodies'
                          defaults, the stepping options given replace its own;
                          with more than one body the CSV gains a body column
                          and JSON a "body" field
  --demo NAME             set up a demonstration instead: rotation, crash,
                          full-gall-bladder or empty-gall-bladder; it writes its
                          own lattice and spring values, and steps with the
                          floor at -2 unless --floor is given

State files (VTK unstructured grid, .vtu; ParaView opens them):
  --load-state FILE       continue from a saved state instead of building a
                          body: its mesh, parameters, floor and simulated time;
                          --time-increment, --min-node-force, --floor, --force,
                          --fix and --rotate given still apply
  --save-state FILE       save the state after the last step
  --surface-out FILE.obj  write every body's surface triangles after the last
                          step as a Wavefront OBJ, one group (g) per body

Lessons (a start state and the journal of a window's run; see the README):
  --replay FILE           replay the lesson to its end instead of building and
                          stepping a body; the outputs are written as for a
                          run: the final state, --save-state, --surface-out
  --undo N                then take back its last N gestures as the window's
                          undo does (with --replay)

Loads:
  --force I FX FY FZ      external force on node I (repeatable; the last one
                          given for a node counts)
  --fix I                 hold node I fixed (repeatable)
  --pull I TX TY TZ       hold node I by the hand, as the window's Ctrl+drag:
                          from the first step on it is pulled towards the
                          target (TX, TY, TZ) by a spring of stiffness 1 per
                          model unit, re-aimed from where the node is at every
                          step; its own external force gives way meanwhile
                          (the last one given counts)
  --grab-radius R         with --pull: the hand also takes every node of I's
                          body that the springs join to it within R model
                          units (as they are when it takes hold, after the
                          cuts of step 0), each pulled
                          towards the target moved by its offset from I, by
                          the weight (1 - (d/R)^2)^2 of its distance d; its
                          own force keeps the rest (default 0: I alone)
  --fix-box X0 Y0 Z0 X1 Y1 Z1
                          hold every node fixed whose position as built
                          (before --rotate) lies in the box (repeatable)

Stepping:
  --time-increment DT     time step in seconds (default 0.1)
  --min-node-force F      retry threshold of a step (default 0.05)
  --floor H               keep nodes above the height H
  --integrator NAME       explicit (default: the retrying step), symplectic,
                          implicit or projective
  --gravity G             gravity along -y in m/s^2 (default 0)
  --drag C                air drag: a force -C * velocity on every node
                          (default 0)
  --stable-step           print the estimated largest stable time increment
                          of the integrator in seconds ("inf": any) and stop
  --compare NAME          also step a copy of the body with integrator NAME;
                          --energy then writes step,time,total_A,total_B and
                          the columns of both bodies
  --compare-material NAME with --compare: the copy is made of the material
                          NAME (springs or fem): a lattice's cells become
                          finite elements of --young, --poisson, --density,
                          or an elastic body's elements go and its springs
                          take --mass, --spring-constant, --damping
  --contact               bodies touch: no node enters another surface or
                          passes through its own (triangles sharing the node
                          aside), and the floor holds them as a collider of the
                          same kind; scene files have it on unless they say
                          "contact": false
  --friction MU           Coulomb friction of contact (default 0.3)
  --contact-thickness F   gap kept between surfaces, as a fraction of the mean
                          surface side (default 0.1)
  --steps N               number of steps (default 0)
  --tear-strain S         a spring breaks at the end of a step when its length
                          exceeds its rest length * (1 + S) (default: never)
  --cut STEP PX PY PZ NX NY NZ
                          after step STEP (0: before the first) remove every
                          spring whose ends lie on the two sides of the plane
                          through P with normal N; an end on the plane counts
                          as on the side away from N (repeatable)
  --threads N             threads of the time step (default 0: one for small
                          meshes, up to 8 for large ones); the states are the
                          same for any N

Output:
  --every K               also write step 0 and every K-th step
  --format csv|json|vtk   output format (default csv)
  --out FILE              output file (default standard output); with
                          --format vtk and --every a pattern whose %d is the step;
                          a ParaView collection (.pvd) named after the pattern
                          then lists the files with their simulated times
  --energy FILE           write step,time,kinetic,spring,total after every step
                          (and for step 0) as CSV; with --gravity also
                          gravitational (m g y, zero at y = 0), in the total
  With --cut or --tear-strain, the springs removed by cuts and by tearing are
  reported on standard error and, with --format json, in "springsRemoved".

Memory:
  --max-memory SIZE       refuse a mesh that would need more than SIZE bytes
                          (K, M, G, T: binary units, e.g. 512M or 2G); the
                          budget is otherwise the smaller of physical memory
                          and the process's cgroup limit, less a margin

Other commands:
  --check FILE...         read each mesh file and report its node and spring
                          counts or the line and reason it was rejected; an
                          imported body also reports its tetrahedra, surface
                          triangles, volume (file units) and scale; with
                          --format json one JSON object per file
  --decode-bmp FILE OUT   decode a BMP picture into a binary PPM file
  --help                  show this text

Exit status: 0 success; 1 a file could not be read or written; 2 bad command
line (nothing written); 3 a step gave a non-finite position or velocity (the
states computed up to it are written).
)";
}
