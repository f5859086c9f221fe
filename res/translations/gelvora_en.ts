<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de">
<context>
    <name>CAboutDlg</name>
    <message>
        <source>Feder-Masse-Netze</source>
        <translation>Mass-spring networks</translation>
    </message>
    <message>
        <source>Qt 6 und OpenGL 1.1</source>
        <translation>Qt 6 and OpenGL 1.1</translation>
    </message>
    <message>
        <source>Kontakt: Gelvora maintainers</source>
        <translation>Contact: Gelvora maintainers</translation>
    </message>
    <message>
        <source>Fehlerberichte und Fragen</source>
        <translation>Bug reports and questions</translation>
    </message>
    <message>
        <source>über das Projektarchiv</source>
        <translation>through the repository</translation>
    </message>
    <message>
        <source>Info about Gelvora</source>
        <translation>Info about Gelvora</translation>
    </message>
    <message>
        <source>Gelvora, Demoprogram</source>
        <translation>Gelvora, Demoprogram</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Diese Demonstration zeigt, wie sich deformierbare Objekte unter äußeren Kräften verhalten. Die Simulation verwendet neuronale Netze. Die Lernkomponente ist nicht Teil dieser Demonstration.</source>
        <translation>This demonstration shows how deformable objects behave under external forces. The simulation uses neural networks. The learning component is not part of this demonstration.</translation>
    </message>
</context>
<context>
    <name>CEnergyPanel</name>
    <message>
        <source>Lageenergie</source>
        <translation>Gravitational energy</translation>
    </message>
</context>
<context>
    <name>CErrorDlg</name>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Function</source>
        <translation>Function</translation>
    </message>
    <message>
        <source>Row</source>
        <translation>Row</translation>
    </message>
    <message>
        <source>Error message</source>
        <translation>Error message</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>CForceVectorDlg</name>
    <message>
        <source>Kraftvektor eingeben</source>
        <translation>Enter force vector</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Force vector</source>
        <translation>Force vector</translation>
    </message>
    <message>
        <source>Node</source>
        <translation>Node</translation>
    </message>
    <message>
        <source>Vector</source>
        <translation>Vector</translation>
    </message>
    <message>
        <source>Zeitschritte anlegen und dann freisetzen.</source>
        <translation>time steps applied, then released.</translation>
    </message>
    <message>
        <source>Knoten festsetzen</source>
        <translation>Fix node</translation>
    </message>
    <message>
        <source>Die Kraftkomponente %1 liegt außerhalb des Zahlenbereichs.</source>
        <translation>The force component %1 is out of the range of numbers.</translation>
    </message>
</context>
<context>
    <name>CGelvoraApp</name>
    <message>
        <source>Szenen (*.json)</source>
        <translation>Scenes (*.json)</translation>
    </message>
    <message>
        <source>Gmsh-Volumennetze (*.msh)</source>
        <translation>Gmsh volume meshes (*.msh)</translation>
    </message>
    <message>
        <source>VTK-Volumennetze (*.vtk)</source>
        <translation>VTK volume meshes (*.vtk)</translation>
    </message>
    <message>
        <source>TetGen-Volumennetze (*.node *.ele)</source>
        <translation>TetGen volume meshes (*.node *.ele)</translation>
    </message>
    <message>
        <source>Oberflächen (*.stl *.obj *.ply *.off)</source>
        <translation>Surfaces (*.stl *.obj *.ply *.off)</translation>
    </message>
    <message>
        <source>Alle Körper (*.msh *.vtk *.node *.ele *.stl *.obj *.ply *.off)</source>
        <translation>All bodies (*.msh *.vtk *.node *.ele *.stl *.obj *.ply *.off)</translation>
    </message>
    <message>
        <source>Körper hinzufügen</source>
        <translation>Add body</translation>
    </message>
</context>
<context>
    <name>CGelvoraDoc</name>
    <message>
        <source>Das Einlesen von %1 wurde abgebrochen; der bisherige Körper bleibt.</source>
        <translation>Reading %1 was cancelled; the body so far stays.</translation>
    </message>
    <message>
        <source>%1 ergibt keinen Körper; der bisherige Körper bleibt.

%2</source>
        <translation>%1 gives no body; the body so far stays.

%2</translation>
    </message>
    <message>
        <source>Function: File Open</source>
        <translation>Function: File Open</translation>
    </message>
    <message>
        <source>line: %ld</source>
        <translation>line: %ld</translation>
    </message>
    <message>
        <source>error: %d, %s</source>
        <translation>error: %d, %s</translation>
    </message>
</context>
<context>
    <name>CGelvoraView</name>
    <message>
        <source> (verlangsamt)</source>
        <translation> (slowed down)</translation>
    </message>
    <message>
        <source>Lektionen (*.lesson);;Alle Dateien (*)</source>
        <translation>Lessons (*.lesson);;All files (*)</translation>
    </message>
    <message>
        <source>Die Lektion wurde nicht gespeichert: %1</source>
        <translation>The lesson was not saved: %1</translation>
    </message>
    <message>
        <source>Die Lektion lässt sich nicht abspielen: %1</source>
        <translation>The lesson cannot be played: %1</translation>
    </message>
</context>
<context>
    <name>CHelpWindow</name>
    <message>
        <source>Gelvora – Hilfe</source>
        <translation>Gelvora – Help</translation>
    </message>
</context>
<context>
    <name>CImportDlg</name>
    <message>
        <source>Körper einlesen</source>
        <translation>Read body</translation>
    </message>
    <message>
        <source>Kantenlänge der Tetraeder beim Füllen einer Oberfläche, bezogen auf die größte Ausdehnung des Körpers</source>
        <translation>Edge length of the tetrahedra that fill a surface, relative to the largest extent of the body</translation>
    </message>
    <message>
        <source>automatisch</source>
        <translation>automatic</translation>
    </message>
    <message>
        <source>Netzweite:</source>
        <translation>Mesh size:</translation>
    </message>
    <message>
        <source>Dichte:</source>
        <translation>Density:</translation>
    </message>
    <message>
        <source>Steifigkeit:</source>
        <translation>Stiffness:</translation>
    </message>
    <message>
        <source>Dämpfung (s):</source>
        <translation>Damping (s):</translation>
    </message>
    <message>
        <source>Ein Volumennetz wird so übernommen, wie es ist: die Netzweite gilt nur für Oberflächen, die gefüllt werden.</source>
        <translation>A volume mesh is taken as it is: the mesh size applies only to surfaces that are filled.</translation>
    </message>
    <message>
        <source>Eingelesen mit Netzweite %1, Dichte %2, Steifigkeit %3, Dämpfung %4 s</source>
        <translation>Imported with mesh size %1, density %2, stiffness %3, damping %4 s</translation>
    </message>
    <message>
        <source>Federn</source>
        <translation>Springs</translation>
    </message>
    <message>
        <source>FEM (finite Elemente)</source>
        <translation>FEM (finite elements)</translation>
    </message>
    <message>
        <source>Federn: das Federnetz der Kanten. FEM: korotierte lineare Elastizität auf den Tetraedern, in Metern und SI-Einheiten.</source>
        <translation>Springs: the network of springs along the edges. FEM: corotational linear elasticity on the tetrahedra, in metres and SI units.</translation>
    </message>
    <message>
        <source>Material:</source>
        <translation>Material:</translation>
    </message>
    <message>
        <source>Elastizitätsmodul der finiten Elemente in Pascal</source>
        <translation>Young&apos;s modulus of the finite elements in pascals</translation>
    </message>
    <message>
        <source>Querkontraktionszahl, unter 0,5</source>
        <translation>Poisson&apos;s ratio, below 0.5</translation>
    </message>
    <message>
        <source>Dichte der finiten Elemente in kg/m³; die Knotenmassen sind je ein Viertel der Masse jedes Tetraeders</source>
        <translation>Density of the finite elements in kg/m³; each node takes a quarter of the mass of every tetrahedron at it</translation>
    </message>
    <message>
        <source>E (Pa):</source>
        <translation>E (Pa):</translation>
    </message>
    <message>
        <source>ν:</source>
        <translation>ν:</translation>
    </message>
    <message>
        <source>ρ (kg/m³):</source>
        <translation>ρ (kg/m³):</translation>
    </message>
</context>
<context>
    <name>CLessonPlayer</name>
    <message>
        <source>&amp;Weiter</source>
        <translation>&amp;Continue</translation>
    </message>
    <message>
        <source>Lektion zu Ende</source>
        <translation>Lesson finished</translation>
    </message>
    <message>
        <source>Lektion: vor Eingriff %1 von %2</source>
        <translation>Lesson: before interaction %1 of %2</translation>
    </message>
    <message>
        <source>Lektion läuft (%1 Eingriffe)</source>
        <translation>Lesson playing (%1 interactions)</translation>
    </message>
</context>
<context>
    <name>CMainFrame</name>
    <message>
        <source>Symbolleiste</source>
        <translation>Toolbar</translation>
    </message>
</context>
<context>
    <name>CParameterDlg</name>
    <message>
        <source>Parameterfenster</source>
        <translation>Parameter window</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Standardwerte</source>
        <translation>Defaults</translation>
    </message>
    <message>
        <source>Knotenmasse</source>
        <translation>Node mass</translation>
    </message>
    <message>
        <source>Federkonstante</source>
        <translation>Spring constant</translation>
    </message>
    <message>
        <source>Dämpfung</source>
        <translation>Damping</translation>
    </message>
    <message>
        <source>Vorspannung</source>
        <translation>Pre-tension</translation>
    </message>
    <message>
        <source>Diagonalfedern</source>
        <translation>Diagonal springs</translation>
    </message>
    <message>
        <source>Zeitinkrement</source>
        <translation>Time increment</translation>
    </message>
    <message>
        <source>Knotengröße</source>
        <translation>Node size</translation>
    </message>
    <message>
        <source>min. Knotenkraft</source>
        <translation>min. node force</translation>
    </message>
    <message>
        <source>Größe</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>Der Körper bringt seine eigenen Werte mit; OK ändert nur die Werte, die hier geändert werden.</source>
        <translation>The body brings its own values; OK changes only the values that are changed here.</translation>
    </message>
    <message>
        <source>vom Körper</source>
        <translation>from the body</translation>
    </message>
    <message>
        <source>Material</source>
        <translation>Material</translation>
    </message>
    <message>
        <source>Federn</source>
        <translation>Springs</translation>
    </message>
    <message>
        <source>FEM (finite Elemente)</source>
        <translation>FEM (finite elements)</translation>
    </message>
    <message>
        <source>Federn: das Federnetz. FEM: korotierte lineare Elastizität auf Tetraedern; Längen in Metern, E in Pa, ρ in kg/m³.</source>
        <translation>Springs: the spring network. FEM: corotational linear elasticity on tetrahedra; lengths in metres, E in Pa, ρ in kg/m³.</translation>
    </message>
    <message>
        <source>E (Pa)</source>
        <translation>E (Pa)</translation>
    </message>
    <message>
        <source>ν</source>
        <translation>ν</translation>
    </message>
    <message>
        <source>ρ (kg/m³)</source>
        <translation>ρ (kg/m³)</translation>
    </message>
    <message>
        <source>Griffweite</source>
        <translation>Grab radius</translation>
    </message>
    <message>
        <source>Ziehen mit Strg nimmt alle Knoten des Körpers in dieser Entfernung vom gegriffenen Knoten mit, nach ihrem Abstand gewichtet; 0: nur den Knoten.</source>
        <translation>Dragging with Ctrl takes along every node of the body within this distance of the grabbed node, weighted by its distance; 0: the node alone.</translation>
    </message>
    <message>
        <source>Modelleinheiten</source>
        <translation>model units</translation>
    </message>
</context>
<context>
    <name>CSceneView</name>
    <message>
        <source>ChoosePixelFormat failed</source>
        <translation>ChoosePixelFormat failed</translation>
    </message>
    <message>
        <source>SetPixelFormat failed</source>
        <translation>SetPixelFormat failed</translation>
    </message>
</context>
<context>
    <name>CTimelineDock</name>
    <message>
        <source>Zeitleiste</source>
        <translation>Timeline</translation>
    </message>
    <message>
        <source>Zeit %1 s, Durchgang %2 von %3, %4 Eingriffe</source>
        <translation>Time %1 s, pass %2 of %3, %4 interactions</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>eine Sprache (de, en)</source>
        <translation>a language (de, en)</translation>
    </message>
    <message>
        <source>%1 braucht den Namen einer Datei.</source>
        <translation>%1 needs the name of a file.</translation>
    </message>
</context>
<context>
    <name>DrawingMenu</name>
    <message>
        <source>Netz</source>
        <translation>Net</translation>
    </message>
    <message>
        <source>Oberfläche</source>
        <translation>Surface</translation>
    </message>
    <message>
        <source>Netz und Oberfläche</source>
        <translation>Net and surface</translation>
    </message>
    <message>
        <source>&amp;Darstellung</source>
        <translation>&amp;Drawing</translation>
    </message>
    <message>
        <source>Dehnung</source>
        <translation>Strain</translation>
    </message>
    <message>
        <source>Energie</source>
        <translation>Energy</translation>
    </message>
    <message>
        <source>Vergleichen</source>
        <translation>Compare</translation>
    </message>
    <message>
        <source>Aufnahme</source>
        <translation>Recording</translation>
    </message>
    <message>
        <source>Flüssige Darstellung</source>
        <translation>Smooth drawing</translation>
    </message>
    <message>
        <source>Beim Drehen der Kamera so viele Bilder, wie der Bildschirm zeigt, solange das Bild wenig Arbeit macht; sonst höchstens zehn je Sekunde.</source>
        <translation>While the camera turns, as many frames as the screen shows, as long as the picture is cheap; otherwise at most ten a second.</translation>
    </message>
    <message>
        <source>Material vergleichen</source>
        <translation>Compare materials</translation>
    </message>
    <message>
        <source>Stellt den Körper aus dem anderen Material daneben: Federn neben finiten Elementen, mit dem zweiten Verfahren.</source>
        <translation>Puts the body beside itself in the other material: springs beside finite elements, with the second integrator.</translation>
    </message>
</context>
<context>
    <name>DrawingToolBar</name>
    <message>
        <source>Darstellung</source>
        <translation>Drawing</translation>
    </message>
    <message>
        <source>Netz</source>
        <translation>Net</translation>
    </message>
    <message>
        <source>Oberfläche</source>
        <translation>Surface</translation>
    </message>
    <message>
        <source>Netz und Oberfläche</source>
        <translation>Net and surface</translation>
    </message>
    <message>
        <source>%1: %2 (%3)</source>
        <translation>%1: %2 (%3)</translation>
    </message>
</context>
<context>
    <name>EditCommands</name>
    <message>
        <source>&amp;Rückgängig	Strg+Z</source>
        <translation>&amp;Undo	Ctrl+Z</translation>
    </message>
    <message>
        <source>&amp;Wiederherstellen	Strg+Y</source>
        <translation>&amp;Redo	Ctrl+Y</translation>
    </message>
    <message>
        <source>Lektion &amp;speichern…</source>
        <translation>&amp;Save Lesson…</translation>
    </message>
    <message>
        <source>Lektion &amp;abspielen…</source>
        <translation>&amp;Play Lesson…</translation>
    </message>
    <message>
        <source>&amp;Bearbeiten</source>
        <translation>&amp;Edit</translation>
    </message>
</context>
<context>
    <name>ImportProgress</name>
    <message>
        <source>%1 wird eingelesen …</source>
        <translation>Reading %1 …</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Körper einlesen</source>
        <translation>Read body</translation>
    </message>
</context>
<context>
    <name>ImportReason</name>
    <message>
        <source>Die zweite Datei des TetGen-Netzes (.node und .ele gehören zusammen) fehlt oder lässt sich nicht lesen.</source>
        <translation>The second file of the TetGen mesh (.node and .ele belong together) is missing or cannot be read.</translation>
    </message>
    <message>
        <source>Die Datei lässt sich nicht öffnen.</source>
        <translation>The file cannot be opened.</translation>
    </message>
    <message>
        <source>Die Datei lässt sich nicht lesen.</source>
        <translation>The file cannot be read.</translation>
    </message>
    <message>
        <source>Die Datei ist zu groß.</source>
        <translation>The file is too large.</translation>
    </message>
    <message>
        <source>Die Datei ist leer.</source>
        <translation>The file is empty.</translation>
    </message>
    <message>
        <source>Die Datei ist keine lesbare Oberfläche (STL, OBJ, PLY oder OFF).</source>
        <translation>The file is no readable surface (STL, OBJ, PLY or OFF).</translation>
    </message>
    <message>
        <source>Die Datei endet, bevor das Netz vollständig ist.</source>
        <translation>The file ends before the mesh is complete.</translation>
    </message>
    <message>
        <source>Eine Koordinate ist keine endliche Zahl.</source>
        <translation>A coordinate is not a finite number.</translation>
    </message>
    <message>
        <source>Ein Element nennt einen Punkt, den die Datei nicht hat.</source>
        <translation>An element names a point the file does not have.</translation>
    </message>
    <message>
        <source>Ein Element nennt einen Knoten, den die Datei nicht hat.</source>
        <translation>An element names a node the file does not have.</translation>
    </message>
    <message>
        <source>Die Oberfläche hat kein Dreieck mit einer Fläche.</source>
        <translation>The surface has no triangle with an area.</translation>
    </message>
    <message>
        <source>Kein Tetraeder der Datei hat ein Volumen.</source>
        <translation>No tetrahedron of the file has a volume.</translation>
    </message>
    <message>
        <source>Die Datei enthält keine Tetraeder.</source>
        <translation>The file holds no tetrahedra.</translation>
    </message>
    <message>
        <source>Die Datei hat mehr Punkte oder Elemente, als gelesen werden.</source>
        <translation>The file has more points or elements than are read.</translation>
    </message>
    <message>
        <source>Der Inhalt ist kein gültiges Gmsh-Netz.</source>
        <translation>The content is no valid Gmsh mesh.</translation>
    </message>
    <message>
        <source>Der Inhalt ist kein gültiges VTK-Netz aus Tetraedern.</source>
        <translation>The content is no valid VTK mesh of tetrahedra.</translation>
    </message>
    <message>
        <source>Der Inhalt ist kein gültiges TetGen-Netz (.node und .ele).</source>
        <translation>The content is no valid TetGen mesh (.node and .ele).</translation>
    </message>
    <message>
        <source> (Zeile %1)</source>
        <translation> (line %1)</translation>
    </message>
</context>
<context>
    <name>LanguageMenu</name>
    <message>
        <source>&amp;Hilfe</source>
        <translation>&amp;Help</translation>
    </message>
</context>
<context>
    <name>Menu</name>
    <message>
        <source>&amp;New	Ctrl+N</source>
        <translation>&amp;New	Ctrl+N</translation>
    </message>
    <message>
        <source>&amp;Open...	Ctrl+O</source>
        <translation>&amp;Open...	Ctrl+O</translation>
    </message>
    <message>
        <source>&amp;Save	Strg+S</source>
        <translation>&amp;Save	Ctrl+S</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Save &amp;As...</translation>
    </message>
    <message>
        <source>Recent File</source>
        <translation>Recent File</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>&amp;Rotation</source>
        <translation>&amp;Rotation</translation>
    </message>
    <message>
        <source>&amp;Crash</source>
        <translation>&amp;Crash</translation>
    </message>
    <message>
        <source>Shaking &amp;full gall bladder</source>
        <translation>Shaking &amp;full gall bladder</translation>
    </message>
    <message>
        <source>Shaking &amp;empty gall bladder</source>
        <translation>Shaking &amp;empty gall bladder</translation>
    </message>
    <message>
        <source>&amp;Toolbar</source>
        <translation>&amp;Toolbar</translation>
    </message>
    <message>
        <source>&amp;About Gelvora...</source>
        <translation>&amp;About Gelvora...</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Demos</source>
        <translation>&amp;Demos</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>&amp;?</source>
        <translation>&amp;?</translation>
    </message>
    <message>
        <source>¼×</source>
        <translation>¼×</translation>
    </message>
    <message>
        <source>Echtzeit</source>
        <translation>Real time</translation>
    </message>
    <message>
        <source>4×</source>
        <translation>4×</translation>
    </message>
    <message>
        <source>16×</source>
        <translation>16×</translation>
    </message>
    <message>
        <source>Maximal</source>
        <translation>Maximum</translation>
    </message>
</context>
<context>
    <name>ParameterCheck</name>
    <message>
        <source>Größe x</source>
        <translation>Size x</translation>
    </message>
    <message>
        <source>Größe y</source>
        <translation>Size y</translation>
    </message>
    <message>
        <source>Größe z</source>
        <translation>Size z</translation>
    </message>
    <message>
        <source>Knotenmasse</source>
        <translation>Node mass</translation>
    </message>
    <message>
        <source>Federkonstante</source>
        <translation>Spring constant</translation>
    </message>
    <message>
        <source>Dämpfung</source>
        <translation>Damping</translation>
    </message>
    <message>
        <source>Vorspannung</source>
        <translation>Pre-tension</translation>
    </message>
    <message>
        <source>Zeitinkrement</source>
        <translation>Time increment</translation>
    </message>
    <message>
        <source>Knotengröße</source>
        <translation>Node size</translation>
    </message>
    <message>
        <source>min. Knotenkraft</source>
        <translation>min. node force</translation>
    </message>
    <message>
        <source>Schwerkraft</source>
        <translation>Gravity</translation>
    </message>
    <message>
        <source>Luftwiderstand</source>
        <translation>Air drag</translation>
    </message>
    <message>
        <source>Reißdehnung</source>
        <translation>Tear strain</translation>
    </message>
    <message>
        <source>Die Gittergröße muss in jeder Richtung mindestens 1 sein.</source>
        <translation>The lattice size must be at least 1 in every direction.</translation>
    </message>
    <message>
        <source>Das Gitter darf höchstens %1 Knoten haben.</source>
        <translation>The lattice may have at most %1 nodes.</translation>
    </message>
    <message>
        <source>Das Gitter darf höchstens %1 Knoten haben; x · y · z ergibt %2.</source>
        <translation>The lattice may have at most %1 nodes; x · y · z gives %2.</translation>
    </message>
    <message>
        <source>Der Wert für „%1“ liegt außerhalb des Zahlenbereichs.</source>
        <translation>The value of “%1” is out of the range of numbers.</translation>
    </message>
    <message>
        <source>Die %1 darf nicht negativ sein; leer oder „∞“: keine.</source>
        <translation>The %1 must not be negative; empty or “∞”: none.</translation>
    </message>
    <message>
        <source>Die Knotenmasse muss größer als 0 sein.</source>
        <translation>The node mass must be greater than 0.</translation>
    </message>
    <message>
        <source>Das Zeitinkrement muss größer als 0 sein.</source>
        <translation>The time increment must be greater than 0.</translation>
    </message>
    <message>
        <source>Elastizitätsmodul</source>
        <translation>Young&apos;s modulus</translation>
    </message>
    <message>
        <source>Querkontraktionszahl</source>
        <translation>Poisson&apos;s ratio</translation>
    </message>
    <message>
        <source>Dichte</source>
        <translation>Density</translation>
    </message>
    <message>
        <source>Der Elastizitätsmodul muss größer als 0 Pa sein.</source>
        <translation>Young&apos;s modulus must be greater than 0 Pa.</translation>
    </message>
    <message>
        <source>Die Querkontraktionszahl muss zwischen -1 und 0,5 liegen.</source>
        <translation>Poisson&apos;s ratio must lie between -1 and 0.5.</translation>
    </message>
    <message>
        <source>Die Dichte muss größer als 0 kg/m³ sein.</source>
        <translation>The density must be greater than 0 kg/m³.</translation>
    </message>
    <message>
        <source>Griffweite</source>
        <translation>Grab radius</translation>
    </message>
    <message>
        <source>Die Griffweite darf nicht negativ sein; 0: nur der Knoten.</source>
        <translation>The grab radius must not be negative; 0: the node alone.</translation>
    </message>
</context>
<context>
    <name>ReasonText</name>
    <message>
        <source>Dafür wären etwa %1 Arbeitsspeicher nötig; das Speicherbudget beträgt %2.</source>
        <translation>It would need about %1 of memory; the memory budget is %2.</translation>
    </message>
    <message>
        <source>Der Arbeitsspeicher reicht dafür nicht aus.</source>
        <translation>There is not enough memory for it.</translation>
    </message>
    <message>
        <source>Die Datei ist kein Zustand von Gelvora.</source>
        <translation>The file is no Gelvora state.</translation>
    </message>
    <message>
        <source>Der Zustand hat die Aufbauversion %1; dieses Programm liest Version %2.</source>
        <translation>The state has layout version %1; this program reads version %2.</translation>
    </message>
    <message>
        <source>Der Zustand ist beschädigt: Seine Teile passen nicht zusammen.</source>
        <translation>The state is damaged: its parts do not fit together.</translation>
    </message>
    <message>
        <source>Der Wert %2 von „%1“ ist im Zustand nicht zulässig.</source>
        <translation>The value %2 of “%1” is not allowed in a state.</translation>
    </message>
    <message>
        <source>Die Szene ist kein JSON-Text.</source>
        <translation>The scene is no JSON text.</translation>
    </message>
    <message>
        <source>„%1“ braucht eine endliche Zahl.</source>
        <translation>“%1” needs a finite number.</translation>
    </message>
    <message>
        <source>„%1“ braucht eine Zahl größer als 0.</source>
        <translation>“%1” needs a number greater than 0.</translation>
    </message>
    <message>
        <source>„%1“ braucht eine Liste von drei Zahlen.</source>
        <translation>“%1” needs a list of three numbers.</translation>
    </message>
    <message>
        <source>„%1“ braucht einen Dateinamen.</source>
        <translation>“%1” needs a file name.</translation>
    </message>
    <message>
        <source>„%1“ braucht ein Verfahren: „explicit“, „symplectic“, „implicit“ oder „projective“.</source>
        <translation>“%1” needs an integrator: “explicit”, “symplectic”, “implicit” or “projective”.</translation>
    </message>
    <message>
        <source>„%1“ ist kein Schlüssel einer Szene.</source>
        <translation>“%1” is no key of a scene.</translation>
    </message>
    <message>
        <source>„%1“ braucht genau eines von „lattice“, „file“ und „state“.</source>
        <translation>“%1” needs exactly one of “lattice”, “file” and “state”.</translation>
    </message>
    <message>
        <source>„%1“ braucht eine Liste von mindestens einem Körper.</source>
        <translation>“%1” needs a list of at least one body.</translation>
    </message>
    <message>
        <source>Der Wert von „%1“ passt nicht an seine Stelle.</source>
        <translation>The value of “%1” does not fit its place.</translation>
    </message>
    <message>
        <source>Der Körper von „%1“ lässt sich nicht anlegen.</source>
        <translation>The body of “%1” cannot be made.</translation>
    </message>
    <message>
        <source>Die Datei ist keine Lektion von Gelvora.</source>
        <translation>The file is no Gelvora lesson.</translation>
    </message>
    <message>
        <source>Die Lektion ist beschädigt: Ihre Teile passen nicht zusammen.</source>
        <translation>The lesson is damaged: its parts do not fit together.</translation>
    </message>
    <message>
        <source>Das Journal enthält einen Körper, den Programmcode gebaut hat; für ihn gibt es keinen Text.</source>
        <translation>The journal holds a body made by code; there is no text for it.</translation>
    </message>
    <message>
        <source>Die Netzdatei ist fehlerhaft (Fehler %1).</source>
        <translation>The mesh file is faulty (error %1).</translation>
    </message>
    <message>
        <source>Ein Gitter von %1 × %2 × %3 Knoten bräuchte etwa %4 Arbeitsspeicher; das Speicherbudget beträgt %5.</source>
        <translation>A lattice of %1 × %2 × %3 nodes would need about %4 of memory; the memory budget is %5.</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Die Datei lässt sich nicht anlegen.</source>
        <translation>The file cannot be created.</translation>
    </message>
    <message>
        <source>Die Datei lässt sich nicht schreiben.</source>
        <translation>The file cannot be written.</translation>
    </message>
    <message>
        <source>Die Welt führt keine Geschichte, aus der eine Lektion werden könnte.</source>
        <translation>The world keeps no history that a lesson could be made of.</translation>
    </message>
    <message>
        <source>Die Geschichte begann ohne Körper, mit einem gehaltenen Knoten oder während eines Vergleichs.</source>
        <translation>The history began without a body, with a held node or during a comparison.</translation>
    </message>
    <message>
        <source>Der Körper „%1“ beginnt in „%2“: Mit Kontakt müssen die Körper getrennt beginnen.</source>
        <translation>The body “%1” starts inside “%2”: with contact on, the bodies must start apart.</translation>
    </message>
</context>
<context>
    <name>SimulationToolBar</name>
    <message>
        <source>Simulation</source>
        <translation>Simulation</translation>
    </message>
</context>
<context>
    <name>StateCommands</name>
    <message>
        <source>&amp;Zurücksetzen</source>
        <translation>&amp;Reset</translation>
    </message>
    <message>
        <source>&amp;Einzelschritt</source>
        <translation>Single &amp;step</translation>
    </message>
    <message>
        <source>Zustand &amp;speichern…</source>
        <translation>S&amp;ave state…</translation>
    </message>
    <message>
        <source>Zustand &amp;laden…</source>
        <translation>&amp;Load state…</translation>
    </message>
    <message>
        <source>&amp;Aufnahme…</source>
        <translation>Re&amp;cord…</translation>
    </message>
</context>
<context>
    <name>Strings</name>
    <message>
        <source>Open this Document.</source>
        <translation>Open this Document.</translation>
    </message>
    <message>
        <source>Die Propagation konnte nicht gestartet werden: Das System hat keinen weiteren Thread zugelassen. Beenden Sie andere Programme und versuchen Sie es erneut.</source>
        <translation>The propagation could not be started: the system allowed no further thread. Quit other programs and try again.</translation>
    </message>
    <message>
        <source>Für ein Gitter von %1 × %2 × %3 Knoten reicht der Arbeitsspeicher nicht. Das Gitter ist jetzt leer; wählen Sie im Parameterfenster eine kleinere Größe.</source>
        <translation>There is not enough memory for a lattice of %1 × %2 × %3 nodes. The lattice is empty now; choose a smaller size in the parameter window.</translation>
    </message>
    <message>
        <source>Die Simulation ist instabil geworden: Mindestens ein Knoten hat keine endliche Position oder Geschwindigkeit mehr. Die Propagation wurde angehalten.

Abhilfe: ein kleineres &quot;Zeitinkrement&quot;, mehr &quot;Dämpfung&quot; oder eine kleinere &quot;Federkonstante&quot; im Parameterfenster, dann das Gitter neu aufbauen oder die Datei neu öffnen.</source>
        <translation>The simulation has become unstable: at least one node no longer has a finite position or velocity. The propagation has been stopped.

Remedy: a smaller &quot;Time increment&quot;, more &quot;Damping&quot; or a smaller &quot;Spring constant&quot; in the parameter window, then rebuild the lattice or open the file again.</translation>
    </message>
    <message>
        <source>Für das Netz aus %1 reicht der Arbeitsspeicher nicht. Das Netz ist jetzt leer.</source>
        <translation>There is not enough memory for the mesh from %1. The mesh is empty now.</translation>
    </message>
    <message>
        <source>--lattice %1 %2 %3 braucht etwa %4 MiB Arbeitsspeicher; das Speicherbudget beträgt %5 MiB.</source>
        <translation>--lattice %1 %2 %3 needs about %4 MiB of memory; the memory budget is %5 MiB.</translation>
    </message>
    <message>
        <source>%1 braucht %2.</source>
        <translation>%1 needs %2.</translation>
    </message>
    <message>
        <source>%1 braucht %2, nicht „%3“.</source>
        <translation>%1 needs %2, not “%3”.</translation>
    </message>
    <message>
        <source>drei ganze Zahlen ab 1 (Knoten längs x, y und z)</source>
        <translation>three whole numbers from 1 (nodes along x, y and z)</translation>
    </message>
    <message>
        <source>eine Geschwindigkeit (%1)</source>
        <translation>a speed (%1)</translation>
    </message>
    <message>
        <source>eine Zahl von Sekunden größer als 0</source>
        <translation>a number of seconds greater than 0</translation>
    </message>
    <message>
        <source>--quit-after braucht %1 (höchstens 86400), nicht „%2“.</source>
        <translation>--quit-after needs %1 (at most 86400), not “%2”.</translation>
    </message>
    <message>
        <source>--screenshot braucht den Namen einer PNG-Datei.</source>
        <translation>--screenshot needs the name of a PNG file.</translation>
    </message>
    <message>
        <source>Es kann nur eine Datei geöffnet werden.</source>
        <translation>Only one file can be opened.</translation>
    </message>
    <message>
        <source>Unbekannte Option: %1. %2</source>
        <translation>Unknown option: %1. %2</translation>
    </message>
    <message>
        <source>Die OpenGL-Ansicht konnte nicht eingerichtet werden.</source>
        <translation>The OpenGL view could not be set up.</translation>
    </message>
    <message>
        <source>Es wurde kein Bild gezeichnet.</source>
        <translation>No picture was drawn.</translation>
    </message>
    <message>
        <source>%1 kann nicht geschrieben werden.</source>
        <translation>%1 cannot be written.</translation>
    </message>
    <message>
        <source>Die Kräfte der Demonstration wurden nicht angelegt: Das Netz hat %1 Knoten, nötig sind mindestens %2.</source>
        <translation>The forces of the demonstration were not applied: the mesh has %1 nodes, at least %2 are needed.</translation>
    </message>
    <message>
        <source>Das Netz hat keine Knoten; es wurde keine Kraft angelegt.</source>
        <translation>The mesh has no nodes; no force was applied.</translation>
    </message>
    <message>
        <source>Den Knoten (%1, %2, %3) gibt es nicht: Das Gitter hat %4 × %5 × %6 Knoten, gezählt ab 0. Es wurde keine Kraft angelegt.</source>
        <translation>There is no node (%1, %2, %3): the lattice has %4 × %5 × %6 nodes, counted from 0. No force was applied.</translation>
    </message>
    <message>
        <source>Knoten %1</source>
        <translation>Node %1</translation>
    </message>
    <message>
        <source>Position: </source>
        <translation>Position: </translation>
    </message>
    <message>
        <source>Geschwindigkeit: </source>
        <translation>Velocity: </translation>
    </message>
    <message>
        <source>Masse: %1</source>
        <translation>Mass: %1</translation>
    </message>
    <message>
        <source>festgesetzt: ja</source>
        <translation>fixed: yes</translation>
    </message>
    <message>
        <source>festgesetzt: nein</source>
        <translation>fixed: no</translation>
    </message>
    <message>
        <source>Energie</source>
        <translation>Energy</translation>
    </message>
    <message>
        <source>Energie (Modelleinheiten)</source>
        <translation>Energy (model units)</translation>
    </message>
    <message>
        <source>Kinetische Energie</source>
        <translation>Kinetic energy</translation>
    </message>
    <message>
        <source>Federenergie</source>
        <translation>Spring energy</translation>
    </message>
    <message>
        <source>Gesamtenergie</source>
        <translation>Total energy</translation>
    </message>
    <message>
        <source>Simulierte Zeit (s)</source>
        <translation>Simulated time (s)</translation>
    </message>
    <message>
        <source>Energieachse logarithmisch</source>
        <translation>Logarithmic energy axis</translation>
    </message>
    <message>
        <source>Zeigt das exponentielle Anwachsen vor einem Zusammenbruch als Gerade</source>
        <translation>Shows the exponential growth before a breakdown as a straight line</translation>
    </message>
    <message>
        <source>Nicht mehr endlich bei t = %1 s: die Simulation ist instabil geworden</source>
        <translation>No longer finite at t = %1 s: the simulation has become unstable</translation>
    </message>
    <message>
        <source>Dehnung (L − L₀) / L₀</source>
        <translation>Strain (L − L₀) / L₀</translation>
    </message>
    <message>
        <source>eine Demonstration (%1)</source>
        <translation>a demonstration (%1)</translation>
    </message>
    <message>
        <source>einen Knoten ab 0 und drei Kraftkomponenten</source>
        <translation>a node from 0 and three force components</translation>
    </message>
    <message>
        <source>vier ganze Zahlen (X1 Y1 X2 Y2 in Pixeln der Ansicht)</source>
        <translation>four whole numbers (X1 Y1 X2 Y2 in pixels of the view)</translation>
    </message>
    <message>
        <source>eine Zahl von Schritten ab 1</source>
        <translation>a number of steps from 1</translation>
    </message>
    <message>
        <source>eine Dehnung größer als 0</source>
        <translation>a strain greater than 0</translation>
    </message>
    <message>
        <source>zwei Winkel in Grad (um y, um x)</source>
        <translation>two angles in degrees (about y, about x)</translation>
    </message>
    <message>
        <source>&amp;Zustand</source>
        <translation>&amp;State</translation>
    </message>
    <message>
        <source>Gelvora-Zustand (*.vtu)</source>
        <translation>Gelvora state (*.vtu)</translation>
    </message>
    <message>
        <source>Der Zustand wurde nicht gespeichert.

%1</source>
        <translation>The state was not saved.

%1</translation>
    </message>
    <message>
        <source>Der Zustand wurde nicht geladen; das Netz bleibt, wie es war.

%1</source>
        <translation>The state was not loaded; the mesh stays as it was.

%1</translation>
    </message>
    <message>
        <source>Eine Zustandsdatei wird noch geschrieben oder gelesen.</source>
        <translation>A state file is still being written or read.</translation>
    </message>
    <message>
        <source>MP4-Video (*.mp4);;PNG-Bildfolge (*.png)</source>
        <translation>MP4 video (*.mp4);;PNG picture series (*.png)</translation>
    </message>
    <message>
        <source>Die Aufnahme wurde nicht gestartet oder nicht fertig geschrieben.

%1</source>
        <translation>The recording was not started or not written to the end.

%1</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>%1 s (%2 Bilder ausgelassen)</source>
        <translation>%1 s (%2 frames left out)</translation>
    </message>
    <message>
        <source>--record braucht den Namen einer MP4- oder PNG-Datei.</source>
        <translation>--record needs the name of an MP4 or PNG file.</translation>
    </message>
    <message>
        <source>Für das zurückgesetzte Netz reicht der Arbeitsspeicher nicht. Das Netz ist jetzt leer.</source>
        <translation>There is not enough memory for the reset mesh. The mesh is empty now.</translation>
    </message>
    <message>
        <source>&amp;Welt</source>
        <translation>&amp;World</translation>
    </message>
    <message>
        <source>Der Körper wurde nicht hinzugefügt; die Welt bleibt, wie sie war.

%1</source>
        <translation>The body was not added; the world stays as it was.

%1</translation>
    </message>
    <message>
        <source>Die Szene wurde nicht geöffnet; die Welt bleibt, wie sie war.

%1</source>
        <translation>The scene was not opened; the world stays as it was.

%1</translation>
    </message>
    <message>
        <source>explizit</source>
        <translation>explicit</translation>
    </message>
    <message>
        <source>symplektisch</source>
        <translation>symplectic</translation>
    </message>
    <message>
        <source>implizit</source>
        <translation>implicit</translation>
    </message>
    <message>
        <source>projektiv</source>
        <translation>projective</translation>
    </message>
    <message>
        <source>Verfahren</source>
        <translation>Integrator</translation>
    </message>
    <message>
        <source>Das Verfahren, mit dem der Körper in der Zeit fortschreitet</source>
        <translation>The integrator that moves the body on in time</translation>
    </message>
    <message>
        <source>Das Verfahren der Kopie, die &quot;Vergleichen&quot; neben den Körper stellt</source>
        <translation>The integrator of the copy that &quot;Compare&quot; puts beside the body</translation>
    </message>
    <message>
        <source>Schwerkraft</source>
        <translation>Gravity</translation>
    </message>
    <message>
        <source>Luftwiderstand</source>
        <translation>Air drag</translation>
    </message>
    <message>
        <source>Reißdehnung</source>
        <translation>Tear strain</translation>
    </message>
    <message>
        <source>m/s² nach −y</source>
        <translation>m/s² towards −y</translation>
    </message>
    <message>
        <source>kg/s</source>
        <translation>kg/s</translation>
    </message>
    <message>
        <source>∞</source>
        <translation>∞</translation>
    </message>
    <message>
        <source>Stabilitätsgrenze %1 s</source>
        <translation>Stability limit %1 s</translation>
    </message>
    <message>
        <source>Stabil bei jedem Zeitinkrement</source>
        <translation>Stable at any time increment</translation>
    </message>
    <message>
        <source>Zeitinkrement %1 s liegt über der Stabilitätsgrenze %2 s dieses Verfahrens</source>
        <translation>Time increment %1 s is above the stability limit %2 s of this integrator</translation>
    </message>
    <message>
        <source>Die Propagation läuft trotzdem.</source>
        <translation>The propagation runs all the same.</translation>
    </message>
    <message>
        <source>„%2“ ist keine Zahl. Geben Sie für „%1“ eine Zahl ein; Dezimalstellen trennt ein Komma oder ein Punkt.</source>
        <translation>“%2” is not a number. Enter a number for “%1”; a comma or a point separates the decimals.</translation>
    </message>
    <message>
        <source>„%1“ ist negativ (%2): Die Federn schieben dann, statt zu ziehen, oder fachen Schwingungen an. Der Wert wird übernommen.</source>
        <translation>“%1” is negative (%2): the springs then push instead of pulling, or fan oscillations. The value is taken.</translation>
    </message>
    <message>
        <source>Gesamtenergie %1</source>
        <translation>Total energy %1</translation>
    </message>
    <message>
        <source>%1: instabil, angehalten</source>
        <translation>%1: unstable, stopped</translation>
    </message>
    <message>
        <source>
Parameter einstellen</source>
        <translation>
Set parameters</translation>
    </message>
    <message>
        <source>
Kraftvektor festsetzen</source>
        <translation>
Set force vector</translation>
    </message>
    <message>
        <source>
Propagieren</source>
        <translation>
Propagate</translation>
    </message>
    <message>
        <source>
xy-Ebene festsetzen</source>
        <translation>
Fix xy plane</translation>
    </message>
    <message>
        <source>
xz-Ebene festsetzen</source>
        <translation>
Fix xz plane</translation>
    </message>
    <message>
        <source>
yz-Ebene festsetzen</source>
        <translation>
Fix yz plane</translation>
    </message>
    <message>
        <source>
xy-Ebene festsetzen (unten)</source>
        <translation>
Fix xy plane (bottom)</translation>
    </message>
    <message>
        <source>
xz-Ebene festsetzen (unten)</source>
        <translation>
Fix xz plane (bottom)</translation>
    </message>
    <message>
        <source>
yz-Ebene festsetzen (unten)</source>
        <translation>
Fix yz plane (bottom)</translation>
    </message>
    <message>
        <source>
Gitter initialisieren</source>
        <translation>
Initialise lattice</translation>
    </message>
    <message>
        <source>Die simulierte Zeit läuft mit einem Viertel der Uhrzeit.
Geschwindigkeit ¼× (Strg+1)</source>
        <translation>Simulated time runs at a quarter of clock time.
Speed ¼× (Ctrl+1)</translation>
    </message>
    <message>
        <source>Die simulierte Zeit läuft mit der Uhrzeit.
Echtzeit (Strg+2)</source>
        <translation>Simulated time runs with clock time.
Real time (Ctrl+2)</translation>
    </message>
    <message>
        <source>Die simulierte Zeit läuft viermal so schnell wie die Uhrzeit.
Geschwindigkeit 4× (Strg+3)</source>
        <translation>Simulated time runs four times as fast as clock time.
Speed 4× (Ctrl+3)</translation>
    </message>
    <message>
        <source>Die simulierte Zeit läuft sechzehnmal so schnell wie die Uhrzeit.
Geschwindigkeit 16× (Strg+4)</source>
        <translation>Simulated time runs sixteen times as fast as clock time.
Speed 16× (Ctrl+4)</translation>
    </message>
    <message>
        <source>Die Zeitschritte laufen ohne Pause so schnell wie möglich.
Maximal (Strg+5)</source>
        <translation>The time steps run without pause as fast as possible.
Maximum (Ctrl+5)</translation>
    </message>
    <message>
        <source>Blendet die Leiste Simulation ein oder aus.
Simulation</source>
        <translation>Shows or hides the Simulation toolbar.
Simulation</translation>
    </message>
    <message>
        <source>Stellt eine Kopie des Körpers daneben, die mit dem zweiten Verfahren fortschreitet.
Vergleichen</source>
        <translation>Puts a copy of the body beside it that moves on with the second integrator.
Compare</translation>
    </message>
    <message>
        <source>Setzt den Körper auf den Stand zurück, mit dem er aufgebaut, geöffnet oder eingerichtet wurde.
Zurücksetzen (Strg+R)</source>
        <translation>Resets the body to the state it was built, opened or set up with.
Reset (Ctrl+R)</translation>
    </message>
    <message>
        <source>Führt bei angehaltener Propagation einen Zeitschritt aus.
Einzelschritt (F7)</source>
        <translation>Carries out one time step while the propagation is stopped.
Single step (F7)</translation>
    </message>
    <message>
        <source>Speichert den ganzen Zustand in eine Datei.
Zustand speichern</source>
        <translation>Saves the whole state to a file.
Save state</translation>
    </message>
    <message>
        <source>Lädt einen gespeicherten Zustand.
Zustand laden</source>
        <translation>Loads a saved state.
Load state</translation>
    </message>
    <message>
        <source>Startet oder beendet die Aufnahme der Ansicht als Video oder Bildfolge.
Aufnahme</source>
        <translation>Starts or ends recording the view as a video or a picture series.
Record</translation>
    </message>
    <message>
        <source>Fügt der Welt einen Körper aus einer Datei hinzu, über den anderen.
Körper hinzufügen</source>
        <translation>Adds a body from a file to the world, above the others.
Add body</translation>
    </message>
    <message>
        <source>Fügt der Welt ein Gitter der eingestellten Größe hinzu, über den anderen.
Gitter hinzufügen</source>
        <translation>Adds a lattice of the set size to the world, above the others.
Add lattice</translation>
    </message>
    <message>
        <source>Zeichnet den Körper als Netz, als beleuchtete Oberfläche oder beides.
Darstellung wechseln</source>
        <translation>Draws the body as a mesh, as a lit surface or both.
Switch drawing</translation>
    </message>
    <message>
        <source>Färbt jede Feder und Fläche nach ihrer Dehnung: blau gestaucht, schwarz in Ruhe, rot gedehnt.
Dehnung</source>
        <translation>Colours every spring and face by its strain: blue compressed, black at rest, red stretched.
Strain</translation>
    </message>
    <message>
        <source>Gelvora</source>
        <translation>Gelvora</translation>
    </message>
    <message>
        <source>Bereit</source>
        <translation>Ready</translation>
    </message>
    <message>
        <source>Erstellt ein neues Dokument.
Neu</source>
        <translation>Creates a new document.
New</translation>
    </message>
    <message>
        <source>Öffnet ein bestehendes Dokument.
Öffnen</source>
        <translation>Opens an existing document.
Open</translation>
    </message>
    <message>
        <source>Schließt das aktive Dokument.
Schließen</source>
        <translation>Closes the active document.
Close</translation>
    </message>
    <message>
        <source>Speichert das aktive Dokument.
Speichern</source>
        <translation>Saves the active document.
Save</translation>
    </message>
    <message>
        <source>Speichert das aktive Dokument unter einem neuen Namen.
Speichern unter</source>
        <translation>Saves the active document under a new name.
Save As</translation>
    </message>
    <message>
        <source>Löscht die Markierung.
Löschen</source>
        <translation>Erases the selection.
Erase</translation>
    </message>
    <message>
        <source>Löscht alles.
Alles löschen</source>
        <translation>Erases everything.
Erase All</translation>
    </message>
    <message>
        <source>Kopiert die Markierung in die Zwischenablage.
Kopieren</source>
        <translation>Copies the selection to the clipboard.
Copy</translation>
    </message>
    <message>
        <source>Verschiebt die Markierung in die Zwischenablage.
Ausschneiden</source>
        <translation>Moves the selection to the clipboard.
Cut</translation>
    </message>
    <message>
        <source>Sucht den angegebenen Text.
Suchen</source>
        <translation>Finds the given text.
Find</translation>
    </message>
    <message>
        <source>Fügt den Inhalt der Zwischenablage ein.
Einfügen</source>
        <translation>Inserts the contents of the clipboard.
Paste</translation>
    </message>
    <message>
        <source>Wiederholt die letzte Aktion.
Wiederholen</source>
        <translation>Repeats the last action.
Repeat</translation>
    </message>
    <message>
        <source>Ersetzt einen Text durch einen anderen.
Ersetzen</source>
        <translation>Replaces a text by another.
Replace</translation>
    </message>
    <message>
        <source>Markiert das gesamte Dokument.
Alles markieren</source>
        <translation>Selects the whole document.
Select All</translation>
    </message>
    <message>
        <source>Macht die letzte Aktion rückgängig.
Rückgängig</source>
        <translation>Undoes the last action.
Undo</translation>
    </message>
    <message>
        <source>Stellt die zuletzt rückgängig gemachte Aktion wieder her.
Wiederherstellen</source>
        <translation>Redoes the last undone action.
Redo</translation>
    </message>
    <message>
        <source>Fügt den Inhalt der Zwischenablage in einem wählbaren Format ein.
Inhalte einfügen</source>
        <translation>Inserts the contents of the clipboard in a format of your choice.
Paste Special</translation>
    </message>
    <message>
        <source>Zeigt Programminformationen an.
Info</source>
        <translation>Shows the program information.
About</translation>
    </message>
    <message>
        <source>Beendet die Anwendung.
Beenden</source>
        <translation>Quits the application.
Exit</translation>
    </message>
    <message>
        <source>Wechselt zum nächsten Fensterausschnitt.
Nächster Ausschnitt</source>
        <translation>Switches to the next window pane.
Next Pane</translation>
    </message>
    <message>
        <source>Wechselt zum vorherigen Fensterausschnitt.
Vorheriger Ausschnitt</source>
        <translation>Switches to the previous window pane.
Previous Pane</translation>
    </message>
    <message>
        <source>ER</source>
        <translation>EXT</translation>
    </message>
    <message>
        <source>UF</source>
        <translation>CAP</translation>
    </message>
    <message>
        <source>NUM</source>
        <translation>NUM</translation>
    </message>
    <message>
        <source>RF</source>
        <translation>SCRL</translation>
    </message>
    <message>
        <source>ÜB</source>
        <translation>OVR</translation>
    </message>
    <message>
        <source>MA</source>
        <translation>REC</translation>
    </message>
    <message>
        <source>Blendet die Symbolleiste ein oder aus.
Symbolleiste ein-/ausschalten</source>
        <translation>Shows or hides the toolbar.
Toggle Toolbar</translation>
    </message>
    <message>
        <source>Unbenannt</source>
        <translation>Untitled</translation>
    </message>
    <message>
        <source>Öffnen</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Alle Dateien (*.*)</source>
        <translation>All Files (*.*)</translation>
    </message>
    <message>
        <source>%1 wurde nicht gefunden.</source>
        <translation>%1 was not found.</translation>
    </message>
    <message>
        <source>%1 kann nicht gelesen werden.</source>
        <translation>%1 cannot be read.</translation>
    </message>
    <message>
        <source>Aufruf: gelvora [--lattice NX NY NZ] [--propagate %1] [--quit-after SEKUNDEN] [--screenshot BILD.png] [--record VIDEO.mp4] [--tear-strain S] [--demo NAME] [--force KNOTEN FX FY FZ] [--turn AY AX] [--fit] [--cut X1 Y1 X2 Y2] [--passes N] [--strain] [--language de|en] [Netzdatei]</source>
        <translation>Usage: gelvora [--lattice NX NY NZ] [--propagate %1] [--quit-after SECONDS] [--screenshot PICTURE.png] [--record VIDEO.mp4] [--tear-strain S] [--demo NAME] [--force NODE FX FY FZ] [--turn AY AX] [--fit] [--cut X1 Y1 X2 Y2] [--passes N] [--strain] [--language de|en] [mesh file]</translation>
    </message>
    <message>
        <source>Die Körper berühren sich: keiner dringt in einen anderen oder in sich selbst ein, der Boden trägt sie, Reibung bremst sie.
Kontakt</source>
        <translation>The bodies touch: none enters another or itself, the floor carries them, friction slows them.
Contact</translation>
    </message>
    <message>
        <source>Speichert den Anfangszustand und alles, was seither geschah, als Lektion.
Lektion speichern</source>
        <translation>Saves the start state and everything that happened since as a lesson.
Save Lesson</translation>
    </message>
    <message>
        <source>Spielt eine Lektion ab und hält bei jedem Eingriff an.
Lektion abspielen</source>
        <translation>Plays a lesson back, pausing at every interaction.
Play Lesson</translation>
    </message>
    <message>
        <source>Zeigt die Zeitleiste des Laufs unter der Ansicht.
Zeitleiste</source>
        <translation>Shows the run&apos;s timeline under the view.
Timeline</translation>
    </message>
    <message>
        <source>FEM: größte Hauptdehnung ε₁</source>
        <translation>FEM: largest principal strain ε₁</translation>
    </message>
    <message>
        <source>Federn</source>
        <translation>Springs</translation>
    </message>
    <message>
        <source>FEM</source>
        <translation>FEM</translation>
    </message>
</context>
<context>
    <name>ToolBarKeyTip</name>
    <message>
        <source>F1 Hilfe · F5 Propagieren · Umschalt+F5 Stop · F8 Kräfte löschen
F2 Parameter · F3 Kraftvektor · F4 Gitter · Strg+1 … Strg+5 Tempo
F9 Energie · F11 Dehnung · F12 Darstellung
Pos1 Kamera zurücksetzen · Umschalt+Pos1 Körper einpassen
Strg+Linksziehen Knoten ziehen · Strg+Rechtsklick Knoten festsetzen/freigeben · Strg Knoten zeigen
Strg+Umschalt+Linksziehen schneiden</source>
        <translation>F1 Help · F5 Propagate · Shift+F5 Stop · F8 Clear forces
F2 Parameters · F3 Force vector · F4 Lattice · Ctrl+1 … Ctrl+5 Pace
F9 Energy · F11 Strain · F12 Drawing
Home Reset camera · Shift+Home Fit body
Ctrl+left drag Pull node · Ctrl+right click Fix/release node · Ctrl Show node
Ctrl+Shift+left drag Cut</translation>
    </message>
</context>
<context>
    <name>WorldCommands</name>
    <message>
        <source>&amp;Körper hinzufügen…</source>
        <translation>Add &amp;body…</translation>
    </message>
    <message>
        <source>&amp;Gitter hinzufügen</source>
        <translation>Add &amp;lattice</translation>
    </message>
</context>
</TS>
