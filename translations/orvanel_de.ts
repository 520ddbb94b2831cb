<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>CachedTerrain</name>
    <message>
        <source>%1 cannot be made.</source>
        <extracomment>%1 is a folder&apos;s path</extracomment>
        <translation>%1 kann nicht angelegt werden.</translation>
    </message>
    <message>
        <source>%1 cannot be written.</source>
        <extracomment>%1 is a file&apos;s path</extracomment>
        <translation>%1 kann nicht geschrieben werden.</translation>
    </message>
</context>
<context>
    <name>ConvertCommand</name>
    <message>
        <source>Writes a heightfield (a Terragen terrain, a raw heightmap, a GeoTIFF, an SRTM tile, ...) as a Terragen terrain, or as the format OUTPUT&apos;s extension names: %1.</source>
        <extracomment>%1 lists the formats, as &quot;a Terragen terrain (.ter), ...&quot;. OUTPUT is the name of an argument: keep it.</extracomment>
        <translation>Schreibt ein Höhenfeld (ein Terragen-Terrain, eine RAW-Höhenkarte, ein GeoTIFF, eine SRTM-Kachel, ...) als Terragen-Terrain oder in dem Format, das die Endung von OUTPUT nennt: %1.</translation>
    </message>
    <message>
        <source>The heightfield.</source>
        <extracomment>What the argument INPUT is</extracomment>
        <translation>Das Höhenfeld.</translation>
    </message>
    <message>
        <source>Replace OUTPUT if it exists.</source>
        <extracomment>OUTPUT is the name of an argument: keep it</extracomment>
        <translation>OUTPUT ersetzen, falls vorhanden.</translation>
    </message>
    <message>
        <source>It takes an INPUT and an OUTPUT (--help says more).</source>
        <extracomment>INPUT, OUTPUT and --help are as the command takes them: keep them</extracomment>
        <translation>Es werden ein INPUT und ein OUTPUT benötigt (mehr unter --help).</translation>
    </message>
    <message>
        <source>--size takes a Terragen size: %1.</source>
        <extracomment>--size is the option&apos;s name: keep it. %1 lists the sizes.</extracomment>
        <translation>--size erwartet eine Terragen-Größe: %1.</translation>
    </message>
    <message>
        <source>%1 is no file.</source>
        <extracomment>%1 is the input&apos;s path</extracomment>
        <translation>%1 ist keine Datei.</translation>
    </message>
    <message>
        <source>%1: it writes %2.</source>
        <extracomment>%1 is the output&apos;s path, %2 lists the formats, as &quot;a Terragen terrain (.ter), ...&quot;</extracomment>
        <translation>%1: Das Programm schreibt %2.</translation>
    </message>
    <message>
        <source>%1 is the input itself.</source>
        <extracomment>%1 is the output&apos;s path</extracomment>
        <translation>%1 ist die Eingabe selbst.</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <extracomment>%1 is the output&apos;s path, %2 why its format cannot keep points without data
----------
%1 is a file&apos;s path, %2 what became of it: why the input cannot be read, or what was written</extracomment>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1 --force replaces it.</source>
        <extracomment>%1 says that the output exists; --force is the option&apos;s name: keep it</extracomment>
        <translation>%1 Mit --force wird die Datei ersetzt.</translation>
    </message>
    <message>
        <source>Resample to N points along the longer side, a Terragen size (%1), on square points over the same ground.</source>
        <extracomment>N is the option&apos;s value, as the help names it: keep it. %1 lists the sizes.</extracomment>
        <translation>Auf N Punkte entlang der längeren Seite neu abtasten (eine Terragen-Größe: %1), auf quadratische Punkte über demselben Gelände.</translation>
    </message>
    <message>
        <source>Points that hold no data: kept as NoData (keep, the default for .tif and .png), filled from the nearest that do (fill, the default for .ter and .r16) or set to the lowest elevation (lowest).</source>
        <extracomment>keep, fill and lowest are the option&apos;s values: keep them</extracomment>
        <translation>Punkte ohne Daten: als NoData beibehalten (keep, die Vorgabe für .tif und .png), aus den nächstgelegenen Punkten mit Daten aufgefüllt (fill, die Vorgabe für .ter und .r16) oder auf die niedrigste Höhe gesetzt (lowest).</translation>
    </message>
    <message>
        <source>--nodata takes keep, fill or lowest.</source>
        <extracomment>--nodata, keep, fill and lowest are as the command takes them: keep them</extracomment>
        <translation>--nodata erwartet keep, fill oder lowest.</translation>
    </message>
    <message>
        <source>Filling in the points without data: %1%</source>
        <extracomment>%1 is how far it has come, in percent</extracomment>
        <translation>Punkte ohne Daten werden aufgefüllt: %1 %</translation>
    </message>
    <message>
        <source>Writing %1: %2%</source>
        <extracomment>%1 is the output&apos;s file name, %2 how far it has come, in percent</extracomment>
        <translation>%1 wird geschrieben: %2 %</translation>
    </message>
    <message>
        <source>Ends the options: INPUT and OUTPUT follow, even if they start with -.</source>
        <extracomment>What the argument -- does. INPUT and OUTPUT are the names of arguments: keep them</extracomment>
        <translation>Beendet die Optionen: INPUT und OUTPUT folgen, auch wenn sie mit - beginnen.</translation>
    </message>
    <message>
        <source>The file to write, or a folder, which receives INPUT under its own name with .ter (N45E006.ter for N45E006.hgt.zip).</source>
        <extracomment>INPUT is the name of an argument: keep it</extracomment>
        <translation>Die zu schreibende Datei oder ein Ordner, der INPUT unter dessen eigenem Namen mit .ter erhält (N45E006.ter für N45E006.hgt.zip).</translation>
    </message>
    <message>
        <source>%1: Windows takes none of &lt; &gt; : &quot; / \ | ? * in a file name, and this one holds %2.</source>
        <extracomment>%1 is the output&apos;s path, %2 the one character of the list that its name holds</extracomment>
        <translation>%1: Windows nimmt keines der Zeichen &lt; &gt; : &quot; / \ | ? * in einem Dateinamen an, und dieser enthält %2.</translation>
    </message>
</context>
<context>
    <name>DrawGrid</name>
    <message>
        <source>%1: %2</source>
        <extracomment>A command of a submenu as a screen reader names it: %1 is the submenu&apos;s title, %2 the command (&quot;Raw Files: Show&quot;)</extracomment>
        <translation>%1: %2</translation>
    </message>
</context>
<context>
    <name>FileCommands</name>
    <message>
        <source>Error Renaming File</source>
        <translation>Fehler beim Umbenennen der Datei</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <extracomment>%1 is a list of quoted file names separated by commas, %2 the last quoted file name</extracomment>
        <translation>%1 und %2</translation>
    </message>
    <message>
        <source>You must type a file name.</source>
        <translation>Sie müssen einen Dateinamen eingeben.</translation>
    </message>
    <message>
        <source>A filename cannot contain any of the following characters:<byte value="xd"/>%1</source>
        <extracomment>%1 is the characters, indented and separated by spaces</extracomment>
        <translation>Ein Dateiname darf keines der folgenden Zeichen enthalten:<byte value="xd"/>%1</translation>
    </message>
    <message>
        <source>Cannot rename %1.  A file with the name you specified already exists<byte value="xd"/>Specify a different filename.</source>
        <extracomment>%1 is the file&apos;s name without its extension</extracomment>
        <translation>%1 kann nicht umbenannt werden. Eine Datei mit dem angegebenen Namen ist bereits vorhanden.<byte value="xd"/>Geben Sie einen anderen Dateinamen an.</translation>
    </message>
    <message>
        <source>Confirm File Delete</source>
        <translation>Löschen der Datei bestätigen</translation>
    </message>
    <message>
        <source>Are you sure you want permanently to delete %1?</source>
        <extracomment>%1 is one quoted file name, or several: &apos;a.bil&apos;, &apos;a.hdr&apos; and &apos;a.prj&apos;</extracomment>
        <translation>Möchten Sie %1 wirklich endgültig löschen?</translation>
    </message>
    <message>
        <source>Unable to Delete File</source>
        <translation>Datei kann nicht gelöscht werden</translation>
    </message>
    <message>
        <source>Unable to delete file.<byte value="xd"/><byte value="xd"/>The file may be in use by another application, <byte value="xd"/>or the disk may be write protected</source>
        <translation>Die Datei kann nicht gelöscht werden.<byte value="xd"/><byte value="xd"/>Sie wird möglicherweise von einer anderen Anwendung verwendet, <byte value="xd"/>oder der Datenträger ist schreibgeschützt</translation>
    </message>
    <message>
        <source>Reading %1</source>
        <extracomment>%1 is a file name</extracomment>
        <translation>%1 wird gelesen</translation>
    </message>
    <message>
        <source>GDAL reads &apos;%1&apos; as part of %2, which cannot be read as before without it.<byte value="xd"/><byte value="xd"/>Delete it all the same?</source>
        <extracomment>%1 is a file name, %2 one quoted VRT file name or several: &apos;a.vrt&apos; and &apos;b.vrt&apos;</extracomment>
        <translation>GDAL liest „%1“ als Teil von %2, das ohne diese Datei nicht mehr wie bisher gelesen werden kann.<byte value="xd"/><byte value="xd"/>Möchten Sie die Datei trotzdem löschen?</translation>
    </message>
    <message>
        <source>Confirm File Rename</source>
        <translation>Umbenennen der Datei bestätigen</translation>
    </message>
    <message>
        <source>GDAL reads &apos;%1&apos; as part of %2, which cannot be read as before once it is renamed.<byte value="xd"/><byte value="xd"/>Rename it all the same?</source>
        <extracomment>%1 is a file name, %2 one quoted VRT file name or several: &apos;a.vrt&apos; and &apos;b.vrt&apos;</extracomment>
        <translation>GDAL liest „%1“ als Teil von %2, das nicht mehr wie bisher gelesen werden kann, sobald die Datei umbenannt ist.<byte value="xd"/><byte value="xd"/>Möchten Sie die Datei trotzdem umbenennen?</translation>
    </message>
    <message>
        <source>&apos;%1&apos;</source>
        <extracomment>A file&apos;s name in quotes, as the language quotes it: in German „%1“</extracomment>
        <translation>„%1“</translation>
    </message>
</context>
<context>
    <name>FilesAside</name>
    <message>
        <source>%1 could not be replaced: %2</source>
        <extracomment>%1 is a file&apos;s path, %2 the system&apos;s reason</extracomment>
        <translation>%1 konnte nicht ersetzt werden: %2</translation>
    </message>
</context>
<context>
    <name>FolderIcons</name>
    <message>
        <source>Drive</source>
        <extracomment>The kind of an entry of the folder tree</extracomment>
        <translation>Laufwerk</translation>
    </message>
    <message>
        <source>Folder</source>
        <extracomment>The kind of an entry of the folder tree</extracomment>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>File</source>
        <extracomment>The kind of an entry of the folder tree</extracomment>
        <translation>Datei</translation>
    </message>
</context>
<context>
    <name>GdalSource</name>
    <message>
        <source>heightfield</source>
        <extracomment>The kind of a file, read out after its name</extracomment>
        <translation>Höhenfeld</translation>
    </message>
    <message>
        <source>%1 heightfield</source>
        <extracomment>The kind of a file, read out after its name; %1 is GDAL&apos;s name of its format, as GeoTIFF</extracomment>
        <translation>%1-Höhenfeld</translation>
    </message>
    <message>
        <source>Cannot rename %1.  GDAL reads an SRTM tile&apos;s place from its name<byte value="xd"/>Specify a tile&apos;s name, such as %2 or %3, or words after it: %4.</source>
        <extracomment>%1 is the file&apos;s name without its extension; %2, %3 and %4 are examples of names</extracomment>
        <translation>%1 kann nicht umbenannt werden. GDAL liest die Lage einer SRTM-Kachel aus ihrem Namen.<byte value="xd"/>Geben Sie den Namen einer Kachel an, etwa %2 oder %3, oder Wörter nach ihm: %4.</translation>
    </message>
    <message>
        <source>Cannot rename %1.  GDAL reads the tile %2 in this zip file only under a name that begins with %3<byte value="xd"/>Specify a different filename.</source>
        <extracomment>%1 is the file&apos;s name without its extension, %2 the name of the tile in the zip file</extracomment>
        <translation>%1 kann nicht umbenannt werden. GDAL liest die Kachel %2 in dieser ZIP-Datei nur unter einem Namen, der mit %3 beginnt.<byte value="xd"/>Geben Sie einen anderen Dateinamen an.</translation>
    </message>
</context>
<context>
    <name>HeightfieldExport</name>
    <message>
        <source>Stopped before it was written whole.</source>
        <translation>Abgebrochen, bevor die Datei vollständig geschrieben war.</translation>
    </message>
    <message>
        <source>%1 already exists.</source>
        <extracomment>%1 is a file&apos;s path</extracomment>
        <translation>%1 ist bereits vorhanden.</translation>
    </message>
    <message>
        <source>%1 could not be written.</source>
        <translation>%1 konnte nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>GDAL could not write it.</source>
        <translation>GDAL konnte die Datei nicht schreiben.</translation>
    </message>
    <message>
        <source>%1 cannot be written: %2</source>
        <extracomment>%1 is a folder&apos;s path, %2 the system&apos;s reason</extracomment>
        <translation>In %1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>%1 could not be written: %2</source>
        <extracomment>%1 is a file&apos;s path, %2 the system&apos;s reason</extracomment>
        <translation>%1 konnte nicht geschrieben werden: %2</translation>
    </message>
</context>
<context>
    <name>HeightfieldFile</name>
    <message>
        <source>It claims more than it holds: %1.</source>
        <extracomment>&quot;It&quot; is the file; %1 says what it claims, as &quot;blocks of 256 × 256 points&quot;</extracomment>
        <translation>Die Datei gibt mehr an, als sie enthält: %1.</translation>
    </message>
    <message>
        <source>blocks of %1 × %2 points</source>
        <translation>Blöcke von %1 × %2 Punkten</translation>
    </message>
    <message numerus="yes">
        <source>rows of %n points</source>
        <translation>
            <numerusform>Zeilen von %n Punkt</numerusform>
            <numerusform>Zeilen von %n Punkten</numerusform>
        </translation>
    </message>
    <message>
        <source>a chunk longer than the file</source>
        <extracomment>A PNG chunk</extracomment>
        <translation>ein Chunk, der länger als die Datei ist</translation>
    </message>
    <message>
        <source>It holds no elevation band GDAL can read.</source>
        <extracomment>&quot;It&quot; is the file</extracomment>
        <translation>Die Datei enthält kein Höhenband, das GDAL lesen kann.</translation>
    </message>
    <message>
        <source>GDAL cannot read it as a heightfield.</source>
        <translation>GDAL kann die Datei nicht als Höhenfeld lesen.</translation>
    </message>
</context>
<context>
    <name>HeightfieldName</name>
    <message>
        <source>16-bit PNG</source>
        <extracomment>A format&apos;s name, as in &quot;16-bit PNG heightfield&quot;</extracomment>
        <translation>16-Bit-PNG</translation>
    </message>
    <message>
        <source>ASCII grid</source>
        <translation>ASCII-Raster</translation>
    </message>
    <message>
        <source>float grid</source>
        <extracomment>ESRI&apos;s grid of floating-point numbers (.flt)</extracomment>
        <translation>Float-Raster</translation>
    </message>
</context>
<context>
    <name>HeightfieldRead</name>
    <message>
        <source>GDAL could not read its elevations.</source>
        <translation>GDAL konnte die Höhen der Datei nicht lesen.</translation>
    </message>
</context>
<context>
    <name>HeightfieldRows</name>
    <message>
        <source>Stopped before the points without data were filled in.</source>
        <translation>Abgebrochen, bevor die Punkte ohne Daten aufgefüllt waren.</translation>
    </message>
    <message>
        <source>No room for a working copy in the temporary folder.</source>
        <translation>Im temporären Ordner ist kein Platz für eine Arbeitskopie.</translation>
    </message>
    <message>
        <source>GDAL could not read its elevations.</source>
        <translation>GDAL konnte die Höhen der Datei nicht lesen.</translation>
    </message>
    <message>
        <source>The working copy in the temporary folder could not be read.</source>
        <translation>Die Arbeitskopie im temporären Ordner konnte nicht gelesen werden.</translation>
    </message>
</context>
<context>
    <name>HeightfieldSave</name>
    <message>
        <source>a Terragen terrain (.ter), a 16-bit PNG (.png), a 32-bit float GeoTIFF (.tif) or a 16-bit raw heightmap (.r16)</source>
        <extracomment>Ends &quot;it writes ...&quot; and &quot;name ...&quot;: the formats, by the extensions that name them</extracomment>
        <translation>ein Terragen-Terrain (.ter), ein 16-Bit-PNG (.png), ein 32-Bit-Float-GeoTIFF (.tif) oder eine 16-Bit-RAW-Höhenkarte (.r16)</translation>
    </message>
    <message>
        <source>%1 names no format it writes: name %2.</source>
        <extracomment>%1 is a file name; %2 lists the formats, as &quot;a Terragen terrain (.ter), ...&quot;</extracomment>
        <translation>%1 nennt kein Format, das geschrieben werden kann. Möglich ist %2.</translation>
    </message>
    <message>
        <source>A 16-bit raw heightmap holds no points without data: fill them in or set them to the lowest elevation.</source>
        <translation>Eine 16-Bit-RAW-Höhenkarte enthält keine Punkte ohne Daten: Füllen Sie sie auf oder setzen Sie sie auf die niedrigste Höhe.</translation>
    </message>
    <message>
        <source>A Terragen terrain holds no points without data: fill them in or set them to the lowest elevation.</source>
        <translation>Ein Terragen-Terrain enthält keine Punkte ohne Daten: Füllen Sie sie auf oder setzen Sie sie auf die niedrigste Höhe.</translation>
    </message>
</context>
<context>
    <name>HeightfieldSource</name>
    <message>
        <source>A raw heightmap is exactly 257 × 257 bytes (%1); this file has %2.</source>
        <extracomment>%1 and %2 are numbers of bytes</extracomment>
        <translation>Eine RAW-Höhenkarte hat genau 257 × 257 Bytes (%1); diese Datei hat %2.</translation>
    </message>
    <message>
        <source>Its name is not one of a heightfield that Orvanel reads (.ter, .raw, .tif, .png, .hgt, ...).</source>
        <translation>Ihr Name ist nicht der eines Höhenfelds, das Orvanel liest (.ter, .raw, .tif, .png, .hgt, ...).</translation>
    </message>
</context>
<context>
    <name>HeightfieldText</name>
    <message>
        <source>not given</source>
        <extracomment>A value the file does not give</extracomment>
        <translation>nicht angegeben</translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <extracomment>A range of coordinates: from %1 to %2</extracomment>
        <translation>%1 bis %2</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>unbekannt</translation>
    </message>
    <message>
        <source>none</source>
        <comment>reference</comment>
        <extracomment>No reference system</extracomment>
        <translation>keines</translation>
    </message>
    <message>
        <source>alpha band</source>
        <translation>Alphaband</translation>
    </message>
    <message>
        <source>none</source>
        <comment>NoData</comment>
        <extracomment>Neither a NoData value nor an alpha band</extracomment>
        <translation>keine</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <extracomment>The file&apos;s NoData value (%1) and its alpha band (%2)</extracomment>
        <translation>%1 und %2</translation>
    </message>
    <message>
        <source>%1 (estimated)</source>
        <extracomment>%1 is an altitude read from part of the file only</extracomment>
        <translation>%1 (geschätzt)</translation>
    </message>
    <message>
        <source>%1 S, %2 W</source>
        <extracomment>%1 is a latitude, %2 a longitude, in degrees</extracomment>
        <translation>%1 S, %2 W</translation>
    </message>
    <message>
        <source>%1 S, %2 E</source>
        <translation>%1 S, %2 O</translation>
    </message>
    <message>
        <source>%1 N, %2 W</source>
        <translation>%1 N, %2 W</translation>
    </message>
    <message>
        <source>%1 N, %2 E</source>
        <translation>%1 N, %2 O</translation>
    </message>
    <message>
        <source>x %1, y %2</source>
        <extracomment>A point&apos;s x and y in a grid without a reference system</extracomment>
        <translation>x %1, y %2</translation>
    </message>
    <message>
        <source>E %1, N %2</source>
        <extracomment>A point&apos;s easting (%1) and northing (%2) in a map projection, each with its unit</extracomment>
        <translation>O %1, N %2</translation>
    </message>
    <message>
        <source>%1 × %2 points</source>
        <translation>%1 × %2 Punkte</translation>
    </message>
    <message>
        <source>%1 (unknown, taken as metres)</source>
        <extracomment>%1 is the unit the file names for its elevations, which is no length Orvanel knows</extracomment>
        <translation>%1 (unbekannt, als Meter genommen)</translation>
    </message>
    <message>
        <source>%1 (the file states %2)</source>
        <extracomment>%1 is the altitude read from every point, %2 the one the file&apos;s statistics state</extracomment>
        <translation>%1 (die Datei gibt %2 an)</translation>
    </message>
    <message>
        <source>%1: not followed, on the network</source>
        <extracomment>%1 is a file or URL that a side file of the heightfield names (its overview)</extracomment>
        <translation>%1: nicht gefolgt, im Netzwerk</translation>
    </message>
    <message>
        <source>%1: not followed, no ordinary file</source>
        <extracomment>%1 is a FIFO, a device or a system file that a side file of the heightfield names</extracomment>
        <translation>%1: nicht gefolgt, keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>%1: not followed, an archive in an archive</source>
        <extracomment>%1 is a zip inside a zip that a side file of the heightfield names</extracomment>
        <translation>%1: nicht gefolgt, ein Archiv in einem Archiv</translation>
    </message>
    <message>
        <source>Overviews: not used, the points are read instead</source>
        <extracomment>The heightfield&apos;s overviews (its reduced copies) are not read: its points are</extracomment>
        <translation>Übersichten: nicht verwendet, stattdessen werden die Punkte gelesen</translation>
    </message>
    <message>
        <source>Mask: not used, it cannot be read</source>
        <extracomment>The heightfield&apos;s mask of points without data is not read</extracomment>
        <translation>Maske: nicht verwendet, sie kann nicht gelesen werden</translation>
    </message>
</context>
<context>
    <name>LandscapeTerrain</name>
    <message>
        <source>This file cannot be read: there is no ground to show.</source>
        <translation>Diese Datei kann nicht gelesen werden: Es gibt kein Gelände, das angezeigt werden könnte.</translation>
    </message>
    <message>
        <source>This heightfield is a single point: it has no surface to show.</source>
        <translation>Dieses Höhenfeld besteht aus einem einzigen Punkt: Es hat keine Oberfläche, die angezeigt werden könnte.</translation>
    </message>
    <message>
        <source>This heightfield is a single row of points: it has no surface to show in perspective.</source>
        <translation>Dieses Höhenfeld besteht aus einer einzigen Zeile von Punkten: Es hat keine Oberfläche, die in Perspektive angezeigt werden könnte.</translation>
    </message>
    <message>
        <source>This heightfield is a single column of points: it has no surface to show in perspective.</source>
        <translation>Dieses Höhenfeld besteht aus einer einzigen Spalte von Punkten: Es hat keine Oberfläche, die in Perspektive angezeigt werden könnte.</translation>
    </message>
</context>
<context>
    <name>Launch</name>
    <message>
        <source>The program %1 does not exist.</source>
        <extracomment>%1 is the program&apos;s path</extracomment>
        <translation>Das Programm %1 ist nicht vorhanden.</translation>
    </message>
    <message>
        <source>%1 is a folder, not a program.</source>
        <translation>%1 ist ein Ordner, kein Programm.</translation>
    </message>
    <message>
        <source>wine is not installed, so the Windows program %1 cannot be started.</source>
        <extracomment>%1 is the program&apos;s file name</extracomment>
        <translation>wine ist nicht installiert, daher kann das Windows-Programm %1 nicht gestartet werden.</translation>
    </message>
    <message>
        <source>The program %1 is not executable.</source>
        <translation>Das Programm %1 ist nicht ausführbar.</translation>
    </message>
    <message>
        <source>The program %1 could not be started (%2).</source>
        <translation>Das Programm %1 konnte nicht gestartet werden (%2).</translation>
    </message>
</context>
<context>
    <name>Launch_win</name>
    <message>
        <source>The program %1 does not exist.</source>
        <extracomment>%1 is the program&apos;s path</extracomment>
        <translation>Das Programm %1 ist nicht vorhanden.</translation>
    </message>
    <message>
        <source>%1 is a folder, not a program.</source>
        <translation>%1 ist ein Ordner, kein Programm.</translation>
    </message>
    <message>
        <source>The program %1 could not be started (%2).</source>
        <translation>Das Programm %1 konnte nicht gestartet werden (%2).</translation>
    </message>
</context>
<context>
    <name>NewFile</name>
    <message>
        <source>%1 cannot be written: %2</source>
        <extracomment>%1 is the folder&apos;s path, %2 the system&apos;s reason</extracomment>
        <translation>In %1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>The file was not written.</source>
        <translation>Die Datei wurde nicht geschrieben.</translation>
    </message>
    <message>
        <source>%1 could not be written: %2</source>
        <extracomment>%1 is the file&apos;s path, %2 the system&apos;s reason</extracomment>
        <translation>%1 konnte nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>%1 already exists.</source>
        <translation>%1 ist bereits vorhanden.</translation>
    </message>
</context>
<context>
    <name>OrvanelApplication</name>
    <message>
        <source>Unknown error</source>
        <translation>Unbekannter Fehler</translation>
    </message>
</context>
<context>
    <name>OtherHeightfields_none</name>
    <message>
        <source>This build of Orvanel reads no other heightfields.</source>
        <translation>Diese Version von Orvanel liest keine anderen Höhenfelder.</translation>
    </message>
    <message>
        <source>This build of Orvanel writes Terragen terrains alone.</source>
        <translation>Diese Version von Orvanel schreibt nur Terragen-Terrains.</translation>
    </message>
</context>
<context>
    <name>ProgramWindows</name>
    <message>
        <source>The settings file could not be read, so Orvanel starts with its first-start settings. The damaged file was kept as %1</source>
        <extracomment>%1 is the path the damaged settings file was kept at</extracomment>
        <translation>Die Einstellungsdatei konnte nicht gelesen werden, daher startet Orvanel mit den Einstellungen des ersten Starts. Die beschädigte Datei wurde als %1 aufbewahrt</translation>
    </message>
</context>
<context>
    <name>ReadAside</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>Registry</name>
    <message>
        <source>Failed to set data for &apos;%1&apos;</source>
        <extracomment>%1 is the name of a setting</extracomment>
        <translation>Daten für „%1“ konnten nicht geschrieben werden</translation>
    </message>
    <message>
        <source>Invalid data type for &apos;%1&apos;</source>
        <extracomment>%1 is the name of a setting</extracomment>
        <translation>Ungültiger Datentyp für „%1“</translation>
    </message>
    <message>
        <source>Failed to get data for &apos;%1&apos;</source>
        <extracomment>%1 is the name of a setting</extracomment>
        <translation>Daten für „%1“ konnten nicht gelesen werden</translation>
    </message>
</context>
<context>
    <name>Registry_win</name>
    <message>
        <source>Invalid data type for &apos;%1&apos;</source>
        <extracomment>%1 is the name of a setting</extracomment>
        <translation>Ungültiger Datentyp für „%1“</translation>
    </message>
    <message>
        <source>Failed to get data for &apos;%1&apos;</source>
        <extracomment>%1 is the name of a setting</extracomment>
        <translation>Daten für „%1“ konnten nicht gelesen werden</translation>
    </message>
    <message>
        <source>Failed to set data for &apos;%1&apos;</source>
        <extracomment>%1 is the name of a setting</extracomment>
        <translation>Daten für „%1“ konnten nicht geschrieben werden</translation>
    </message>
</context>
<context>
    <name>SaveTerrainCommand</name>
    <message>
        <source>Save as Terrain</source>
        <translation>Als Terrain speichern</translation>
    </message>
    <message>
        <source>Reading %1</source>
        <extracomment>%1 is a file name</extracomment>
        <translation>%1 wird gelesen</translation>
    </message>
    <message>
        <source>%1 cannot be read: %2</source>
        <extracomment>%1 is a file&apos;s path, %2 why it cannot be read</extracomment>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>%1 already exists.<byte value="xd"/>Do you want to replace it?</source>
        <translation>%1 ist bereits vorhanden.<byte value="xd"/>Möchten Sie die Datei ersetzen?</translation>
    </message>
    <message>
        <source>Writing %1</source>
        <extracomment>%1 is a file name</extracomment>
        <translation>%1 wird geschrieben</translation>
    </message>
    <message>
        <source>The terrain could not be saved: %1</source>
        <extracomment>%1 says why</extracomment>
        <translation>Das Terrain konnte nicht gespeichert werden: %1</translation>
    </message>
</context>
<context>
    <name>SourceThumbnail</name>
    <message>
        <source>Error reading</source>
        <extracomment>Two lines of a thumbnail 64 pixels wide, for a file that cannot be read</extracomment>
        <translation>Terrain-Datei</translation>
    </message>
    <message>
        <source>terrain file</source>
        <extracomment>The second line, under &quot;Error reading&quot;</extracomment>
        <translation>nicht lesbar</translation>
    </message>
</context>
<context>
    <name>TerragenCommand</name>
    <message>
        <source>Locate Terragen</source>
        <translation>Terragen suchen</translation>
    </message>
    <message>
        <source>Terragen Not Found</source>
        <translation>Terragen nicht gefunden</translation>
    </message>
    <message>
        <source>Couldn&apos;t find Terregen.exe in the selected location.<byte value="xd"/><byte value="xd"/>Please try again.</source>
        <translation>Terragen.exe wurde am ausgewählten Ort nicht gefunden.<byte value="xd"/><byte value="xd"/>Bitte versuchen Sie es erneut.</translation>
    </message>
</context>
<context>
    <name>TerrainElevationRows</name>
    <message>
        <source>The file cannot be opened.</source>
        <extracomment>A terrain file that cannot be read</extracomment>
        <translation>Die Datei kann nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>It claims more than it holds: a grid of more points than the file has bytes for.</source>
        <extracomment>&quot;It&quot; is a terrain file whose header claims more points than the file holds</extracomment>
        <translation>Die Datei gibt mehr an, als sie enthält: ein Raster mit mehr Punkten, als die Datei Bytes dafür hat.</translation>
    </message>
</context>
<context>
    <name>TerrainForTerragen</name>
    <message>
        <source>Writing %1 for Terragen</source>
        <extracomment>%1 is a file name</extracomment>
        <translation>%1 wird für Terragen geschrieben</translation>
    </message>
    <message>
        <source>%1 could not be written as a terrain for Terragen: %2</source>
        <extracomment>%1 is a file&apos;s path, %2 says why</extracomment>
        <translation>%1 konnte nicht als Terrain für Terragen geschrieben werden: %2</translation>
    </message>
</context>
<context>
    <name>TerrainPlan</name>
    <message>
        <source>It has fewer than two points along a side: a terrain needs at least two each way.</source>
        <translation>Es hat an einer Seite weniger als zwei Punkte: Ein Terrain braucht in jeder Richtung mindestens zwei.</translation>
    </message>
    <message numerus="yes">
        <source>A terrain holds at most %n points a side; choose a smaller size.</source>
        <translation>
            <numerusform>Ein Terrain hat höchstens %n Punkt je Seite; wählen Sie eine kleinere Größe.</numerusform>
            <numerusform>Ein Terrain hat höchstens %n Punkte je Seite; wählen Sie eine kleinere Größe.</numerusform>
        </translation>
    </message>
    <message>
        <source>Its elevations span too far for a terrain at this point spacing.</source>
        <translation>Seine Höhen liegen für ein Terrain mit diesem Punktabstand zu weit auseinander.</translation>
    </message>
    <message>
        <source>%1 × %2 points, %3 apart, %4 m to %5 m</source>
        <extracomment>%1 × %2 points, %3 the distance between neighbouring points, from %4 m to %5 m high</extracomment>
        <translation>%1 × %2 Punkte im Abstand von %3, %4 m bis %5 m</translation>
    </message>
    <message>
        <source>%1 × %2 points, %3 apart (assumed), %4 m to %5 m</source>
        <extracomment>The heightfield does not say how far apart its points lie: %3 is taken for it</extracomment>
        <translation>%1 × %2 Punkte im Abstand von %3 (angenommen), %4 m bis %5 m</translation>
    </message>
    <message>
        <source>%1 × %2 points, resampled to square points %3 apart, %4 m to %5 m</source>
        <extracomment>Its points lie further apart one way than the other: they are resampled so that they lie %3 apart both ways</extracomment>
        <translation>%1 × %2 Punkte, auf quadratische Punkte im Abstand von %3 neu abgetastet, %4 m bis %5 m</translation>
    </message>
    <message>
        <source>%1; its elevations are in “%2”, an unknown unit, taken as metres</source>
        <extracomment>%1 says what will be written; %2 is the unit the file names for its elevations, which is no length Orvanel knows</extracomment>
        <translation>%1; seine Höhen sind in „%2“, einer unbekannten Einheit, als Meter genommen</translation>
    </message>
</context>
<context>
    <name>TerrainSave</name>
    <message>
        <source>Stopped before the terrain was written whole.</source>
        <translation>Abgebrochen, bevor das Terrain vollständig geschrieben war.</translation>
    </message>
</context>
<context>
    <name>TerrainSources</name>
    <message>
        <source>Terragen terrain</source>
        <extracomment>The kind of a file, read out after its name</extracomment>
        <translation>Terragen-Terrain</translation>
    </message>
    <message>
        <source>R</source>
        <extracomment>The letter in the corner of a raw heightmap&apos;s thumbnail</extracomment>
        <translation>R</translation>
    </message>
    <message>
        <source>raw heightmap</source>
        <extracomment>The kind of a file, read out after its name</extracomment>
        <translation>RAW-Höhenkarte</translation>
    </message>
    <message>
        <source>cannot be opened</source>
        <extracomment>What is wrong with a listed file, read out after its kind</extracomment>
        <translation>kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>damaged, not a terrain</source>
        <extracomment>What is wrong with a listed file, read out after its kind: its header is not a terrain&apos;s</extracomment>
        <translation>beschädigt, kein Terrain</translation>
    </message>
    <message>
        <source>damaged, cut short</source>
        <extracomment>What is wrong with a listed file, read out after its kind: its grid is cut short</extracomment>
        <translation>beschädigt, unvollständig</translation>
    </message>
</context>
<context>
    <name>TfrmInfo</name>
    <message>
        <source>Terrain Information</source>
        <translation>Terrain-Informationen</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>Größe:</translation>
    </message>
    <message>
        <source>X Points:</source>
        <translation>X-Punkte:</translation>
    </message>
    <message>
        <source>Y Points:</source>
        <translation>Y-Punkte:</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Maßstab</translation>
    </message>
    <message>
        <source>X:</source>
        <translation>X:</translation>
    </message>
    <message>
        <source>Y:</source>
        <translation>Y:</translation>
    </message>
    <message>
        <source>Z:</source>
        <translation>Z:</translation>
    </message>
    <message>
        <source>Altitude Data</source>
        <translation>Höhendaten</translation>
    </message>
    <message>
        <source>Height scale:</source>
        <translation>Höhenskala:</translation>
    </message>
    <message>
        <source>Base height:</source>
        <translation>Basishöhe:</translation>
    </message>
    <message>
        <source>Min. altitude:</source>
        <translation>Min. Höhe:</translation>
    </message>
    <message>
        <source>Max. altitude:</source>
        <translation>Max. Höhe:</translation>
    </message>
    <message>
        <source>Grid</source>
        <translation>Raster</translation>
    </message>
    <message>
        <source>Format:</source>
        <translation>Dateiformat:</translation>
    </message>
    <message>
        <source>Data type:</source>
        <translation>Datentyp:</translation>
    </message>
    <message>
        <source>Pixel size:</source>
        <translation>Pixelgröße:</translation>
    </message>
    <message>
        <source>Files:</source>
        <translation>Dateien:</translation>
    </message>
    <message>
        <source>Georeferencing</source>
        <translation>Georeferenzierung</translation>
    </message>
    <message>
        <source>Reference:</source>
        <translation>Bezugssystem:</translation>
    </message>
    <message>
        <source>West – east:</source>
        <translation>West – Ost:</translation>
    </message>
    <message>
        <source>South – north:</source>
        <translation>Süd – Nord:</translation>
    </message>
    <message>
        <source>Rotated grid: drawn as stored, not north up.</source>
        <translation>Gedrehtes Raster: so gezeichnet, wie es gespeichert ist, nicht nach Norden ausgerichtet.</translation>
    </message>
    <message>
        <source>Vertical unit:</source>
        <translation>Höheneinheit:</translation>
    </message>
    <message>
        <source>Vertical datum:</source>
        <translation>Höhenbezug:</translation>
    </message>
    <message>
        <source>NoData:</source>
        <translation>NoData:</translation>
    </message>
    <message>
        <source>Scale:</source>
        <translation>Skalierung:</translation>
    </message>
    <message>
        <source>Offset:</source>
        <translation>Versatz:</translation>
    </message>
    <message>
        <source>This file cannot be read:</source>
        <extracomment>The reason follows on the next line</extracomment>
        <translation>Diese Datei kann nicht gelesen werden:</translation>
    </message>
    <message>
        <source>Filename:</source>
        <translation>Dateiname:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Size: %1</source>
        <extracomment>The terrain&apos;s size value, from its header</extracomment>
        <translation>Größe: %1</translation>
    </message>
    <message>
        <source>X Points: %1</source>
        <translation>X-Punkte: %1</translation>
    </message>
    <message>
        <source>Y Points: %1</source>
        <translation>Y-Punkte: %1</translation>
    </message>
    <message>
        <source>X: %1</source>
        <extracomment>The scale along x, in metres</extracomment>
        <translation>X: %1</translation>
    </message>
    <message>
        <source>Y: %1</source>
        <translation>Y: %1</translation>
    </message>
    <message>
        <source>Z: %1</source>
        <translation>Z: %1</translation>
    </message>
    <message>
        <source>Height scale: %1</source>
        <translation>Höhenskala: %1</translation>
    </message>
    <message>
        <source>Base height: %1</source>
        <translation>Basishöhe: %1</translation>
    </message>
    <message>
        <source>Min. altitude: %1</source>
        <translation>Min. Höhe: %1</translation>
    </message>
    <message>
        <source>Max. altitude: %1</source>
        <translation>Max. Höhe: %1</translation>
    </message>
    <message>
        <source>File:</source>
        <translation>Datei:</translation>
    </message>
    <message>
        <source>not given</source>
        <extracomment>No file names given</extracomment>
        <translation>nicht angegeben</translation>
    </message>
    <message>
        <source>This file cannot be read.</source>
        <translation>Diese Datei kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>Filename: %1</source>
        <extracomment>%1 is the file&apos;s name, without its folder</extracomment>
        <translation>Dateiname: %1</translation>
    </message>
    <message>
        <source>Reading %1</source>
        <extracomment>%1 is a file name</extracomment>
        <translation>%1 wird gelesen</translation>
    </message>
</context>
<context>
    <name>TfrmLandscape</name>
    <message>
        <source>Terrain Landscape</source>
        <translation>Terrain-Landschaft</translation>
    </message>
    <message>
        <source>Drag to turn, wheel to come closer</source>
        <translation>Zum Drehen ziehen, zum Heranfahren das Mausrad drehen</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>Heights × %1</source>
        <extracomment>The status bar: how many times the heights are exaggerated; %1 is the factor</extracomment>
        <translation>Überhöhung × %1</translation>
    </message>
    <message>
        <source>Reading %1</source>
        <extracomment>%1 is a file name</extracomment>
        <translation>%1 wird gelesen</translation>
    </message>
    <message>
        <source>Terrain Perspective - %1</source>
        <extracomment>The window&apos;s title; %1 is the file&apos;s name</extracomment>
        <translation>Terrain-Perspektive - %1</translation>
    </message>
    <message>
        <source>Terrain in perspective</source>
        <translation>Terrain in Perspektive</translation>
    </message>
    <message>
        <source>%1, a %2, seen in perspective from the south, lit from the north-east</source>
        <extracomment>%1 is the file&apos;s name, %2 its kind: Terragen terrain, raw heightmap, GeoTIFF heightfield</extracomment>
        <translation>%1 (%2), in Perspektive von Süden gesehen, von Nordosten beleuchtet</translation>
    </message>
    <message>
        <source>Exaggeration</source>
        <translation>Überhöhung</translation>
    </message>
</context>
<context>
    <name>TfrmMain</name>
    <message>
        <source>Folders</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Double-click a thumbnail for a larger view, 
right-click for options.</source>
        <translation>Doppelklicken Sie auf ein Miniaturbild, um es größer anzuzeigen, 
klicken Sie mit der rechten Maustaste, um Optionen aufzurufen.</translation>
    </message>
    <message>
        <source>Terrains</source>
        <translation>Höhenfelder</translation>
    </message>
    <message>
        <source>Folder and terrains</source>
        <translation>Ordner und Höhenfelder</translation>
    </message>
    <message>
        <source>&amp;Raw Files</source>
        <translation>&amp;RAW-Dateien</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Anzeigen</translation>
    </message>
    <message>
        <source>View in &amp;Perspective</source>
        <translation>In &amp;Perspektive anzeigen</translation>
    </message>
    <message>
        <source>Terrain &amp;Info...</source>
        <translation>Terrain-&amp;Informationen...</translation>
    </message>
    <message>
        <source>&amp;Open With Terragen</source>
        <translation>Mit &amp;Terragen öffnen</translation>
    </message>
    <message>
        <source>Save as &amp;Terrain...</source>
        <translation>Als Terrain &amp;speichern...</translation>
    </message>
    <message>
        <source>Re&amp;name...</source>
        <translation>&amp;Umbenennen...</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>&amp;Show</source>
        <translation>&amp;Anzeigen</translation>
    </message>
    <message>
        <source>&amp;Flip Vertical</source>
        <translation>&amp;Vertikal spiegeln</translation>
    </message>
    <message>
        <source>Other &amp;Heightfields</source>
        <translation>Andere &amp;Höhenfelder</translation>
    </message>
    <message>
        <source>Refresh &amp;List</source>
        <translation>Liste a&amp;ktualisieren</translation>
    </message>
    <message numerus="yes">
        <source>%n Terrains</source>
        <translation>
            <numerusform>%n Höhenfeld</numerusform>
            <numerusform>%n Höhenfelder</numerusform>
        </translation>
    </message>
    <message>
        <source>Reading %1</source>
        <extracomment>%1 is the folder&apos;s path</extracomment>
        <translation>%1 wird gelesen</translation>
    </message>
    <message numerus="yes">
        <source>%n to come</source>
        <extracomment>How many thumbnails are still being made</extracomment>
        <translation>
            <numerusform>%n ausstehend</numerusform>
            <numerusform>%n ausstehend</numerusform>
        </translation>
    </message>
    <message>
        <source>%1, %2</source>
        <extracomment>A listed file&apos;s kind and what is wrong with it: &quot;Terragen terrain, damaged, cut short&quot;</extracomment>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>%1 is not a terrain or a heightfield that Orvanel reads.</source>
        <extracomment>%1 is a file&apos;s path</extracomment>
        <translation>%1 ist weder ein Terrain noch ein Höhenfeld, das Orvanel lesen kann.</translation>
    </message>
    <message>
        <source>%1 does not exist.</source>
        <extracomment>%1 is a file&apos;s path</extracomment>
        <translation>%1 ist nicht vorhanden.</translation>
    </message>
</context>
<context>
    <name>TfrmRename</name>
    <message>
        <source>Rename</source>
        <translation>Umbenennen</translation>
    </message>
    <message>
        <source>&amp;New Name:</source>
        <translation>&amp;Neuer Name:</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>TfrmSaveTerrain</name>
    <message>
        <source>Save as Terrain</source>
        <translation>Als Terrain speichern</translation>
    </message>
    <message>
        <source>File &amp;name:</source>
        <translation>Datei&amp;name:</translation>
    </message>
    <message>
        <source>&amp;Browse...</source>
        <translation>&amp;Durchsuchen...</translation>
    </message>
    <message>
        <source>&amp;Format:</source>
        <translation>Datei&amp;format:</translation>
    </message>
    <message>
        <source>&amp;Size:</source>
        <translation>&amp;Größe:</translation>
    </message>
    <message>
        <source>No data:</source>
        <translation>Punkte ohne Daten:</translation>
    </message>
    <message>
        <source>Set to the &amp;lowest elevation</source>
        <translation>Auf die niedrigste &amp;Höhe setzen</translation>
    </message>
    <message>
        <source> copy</source>
        <extracomment>Added to a terrain&apos;s name for the name of its copy: &quot;hills copy.ter&quot;</extracomment>
        <translation> Kopie</translation>
    </message>
    <message>
        <source>Its own, %1 × %2 points</source>
        <extracomment>The heightfield&apos;s own size: %1 × %2 points</extracomment>
        <translation>Eigene Größe, %1 × %2 Punkte</translation>
    </message>
    <message>
        <source>%1 × %1 points</source>
        <translation>%1 × %1 Punkte</translation>
    </message>
    <message>
        <source>&amp;Keep as NoData</source>
        <translation>Als NoData &amp;beibehalten</translation>
    </message>
    <message>
        <source>%1 is the heightfield itself: save the terrain under another name.</source>
        <translation>%1 ist das Höhenfeld selbst: Speichern Sie das Terrain unter einem anderen Namen.</translation>
    </message>
    <message>
        <source>Fill from the nearest &amp;points that hold data</source>
        <translation>Aus den nächstgelegenen &amp;Punkten mit Daten auffüllen</translation>
    </message>
    <message>
        <source>Terragen terrain</source>
        <extracomment>A format to save in; the list adds its extension in brackets</extracomment>
        <translation>Terragen-Terrain</translation>
    </message>
    <message>
        <source>16-bit PNG, its scale beside it</source>
        <extracomment>The PNG&apos;s scale and offset go into a file beside it</extracomment>
        <translation>16-Bit-PNG, Skalierung in Begleitdatei</translation>
    </message>
    <message>
        <source>32-bit float GeoTIFF</source>
        <translation>32-Bit-Float-GeoTIFF</translation>
    </message>
    <message>
        <source>16-bit raw heightmap</source>
        <translation>16-Bit-RAW-Höhenkarte</translation>
    </message>
</context>
<context>
    <name>TfrmViewer</name>
    <message>
        <source>Terrain Viewer</source>
        <translation>Terrain-Ansicht</translation>
    </message>
    <message>
        <source>Water level</source>
        <translation>Wasserstand</translation>
    </message>
    <message>
        <source>Terrain preview</source>
        <translation>Terrain-Vorschau</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Optionen</translation>
    </message>
    <message>
        <source>&amp;Relief Effect</source>
        <translation>&amp;Reliefeffekt</translation>
    </message>
    <message>
        <source>&amp;Scaled Water</source>
        <translation>&amp;Skaliertes Wasser</translation>
    </message>
    <message>
        <source>Real-&amp;time Water</source>
        <translation>Wasser in &amp;Echtzeit</translation>
    </message>
    <message>
        <source>&amp;Perspective</source>
        <translation>&amp;Perspektive</translation>
    </message>
    <message>
        <source>Terrain &amp;Info...</source>
        <translation>Terrain-&amp;Informationen...</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>S&amp;chließen</translation>
    </message>
    <message>
        <source>%1, a %2, seen from above in grey, higher ground lighter, with relief shading and water</source>
        <extracomment>%1 is the file&apos;s name, %2 its kind: Terragen terrain, raw heightmap, GeoTIFF heightfield</extracomment>
        <translation>%1 (%2), von oben gesehen in Graustufen, höheres Gelände heller, mit Reliefschattierung und Wasser</translation>
    </message>
    <message>
        <source>Reading %1</source>
        <extracomment>%1 is a file name</extracomment>
        <translation>%1 wird gelesen</translation>
    </message>
    <message>
        <source>Point and water level</source>
        <translation>Punkt und Wasserstand</translation>
    </message>
    <message>
        <source>Map position</source>
        <translation>Kartenposition</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <extracomment>How a screen reader reads the values at the viewer&apos;s keyboard cursor; %1 is one, %2 the next (&quot;X: 12, Y: 40&quot;)</extracomment>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>Save &amp;as Terrain...</source>
        <translation>Als &amp;Terrain speichern...</translation>
    </message>
</context>
<context>
    <name>TfrmWarning</name>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>There is already a copy of Terragen open.  If you continue, a new copy will be opened with the selected terrain loaded.</source>
        <translation>Terragen ist bereits geöffnet. Wenn Sie fortfahren, wird Terragen ein weiteres Mal geöffnet und lädt das ausgewählte Terrain.</translation>
    </message>
    <message>
        <source>Click OK to continue, or Cancel to return to Orvanel.</source>
        <translation>Klicken Sie auf „OK“, um fortzufahren, oder auf „Abbrechen“, um zu Orvanel zurückzukehren.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Don&apos;t ask me this again.</source>
        <translation>Diese Frage nicht mehr stellen.</translation>
    </message>
</context>
<context>
    <name>ThumbnailWorkers</name>
    <message>
        <source>Waiting for %1</source>
        <extracomment>%1 is a file name</extracomment>
        <translation>Warten auf %1</translation>
    </message>
</context>
<context>
    <name>ViewerReadout</name>
    <message>
        <source>X: %1</source>
        <extracomment>%1 is a grid point&apos;s column</extracomment>
        <translation>X: %1</translation>
    </message>
    <message>
        <source>Y: %1</source>
        <extracomment>%1 is a grid point&apos;s row</extracomment>
        <translation>Y: %1</translation>
    </message>
    <message>
        <source>Z: %1</source>
        <extracomment>%1 is the altitude under the pointer</extracomment>
        <translation>Z: %1</translation>
    </message>
    <message>
        <source>Water level: %1</source>
        <extracomment>%1 is the water&apos;s altitude</extracomment>
        <translation>Wasserstand: %1</translation>
    </message>
    <message>
        <source>Terrain Viewer - %1</source>
        <extracomment>The viewer&apos;s title; %1 is the file&apos;s name</extracomment>
        <translation>Terrain-Ansicht - %1</translation>
    </message>
</context>
<context>
    <name>WriteAside</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Stopping...</source>
        <translation>Wird angehalten...</translation>
    </message>
</context>
</TS>
