<?xml version="1.0" encoding="UTF-8"?>
<!-- ERPtoCRM_PrzesuniecieMM.xsl 1.0: przesunięcie międzymagazynowe z systemu ERP do systemu CRM -->
<!-- An ERP inter-warehouse move (TERPDokumentMagObject) becomes a CRM
     warehouse document (TCRMDokumentMagObject) of the kind the ERP object
     decided: a receipt (dmPrzyjecieMM, goods leave the main warehouse A01)
     or an issue (dmWydanieMM, goods return to it). Where each value comes
     from:
       DokumentMag           the ERP object's kind
       EXID                  the ERP document's id (TrN_TrNID): the CRM keeps
                             it as DMG_EXID, and the queue compares it with
                             the id it collected
       Numer, Uwagi, dates   as the ERP wrote them
       RepEXID1, RepEXID     the code of the warehouse that is not A01
                             (AgentId): the CRM rep whose REP_EXID is that
                             code holds the stock moved
       Status                "otwarty" (the CRM writes every move open; the
                             file must carry a status all the same)
       StatusInwentaryzacji  0, AkceptCentralna 1: a document of the head
                             office, outside any stocktaking
       WartoscBrutto         0: a move has no value
       DostawcaEXID, IdentyfikatorCennika, DataPlatnosci
                             left out: the CRM takes its default supplier,
                             price list 0 and no payment date
     Positions: ProduktEXID and JednostkaEXID are the ERP's product id and
     unit symbol; a move carries no price, discount or VAT rate, so Rabat and
     CenaJednostkowa are 0 and StawkaVatEXID is 23, the EXID of the basic
     rate's dictionary entry. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" indent="yes" encoding="ISO-8859-2" omit-xml-declaration="yes"/>

  <xsl:variable name="doc" select="/classes/class[@classname='TERPDokumentMagObject']/properties"/>

  <!-- One property named $name with the type and text of the source property $from. -->
  <xsl:template name="copy">
    <xsl:param name="name"/>
    <xsl:param name="from"/>
    <property name="{$name}">
      <xsl:attribute name="type">
        <xsl:choose>
          <xsl:when test="$from/@type"><xsl:value-of select="$from/@type"/></xsl:when>
          <xsl:otherwise>String</xsl:otherwise>
        </xsl:choose>
      </xsl:attribute>
      <xsl:value-of select="$from"/>
    </property>
  </xsl:template>

  <xsl:template match="/">
    <classes>
      <class classname="TCRMDokumentMagObject" name="TCRMDokumentMagObject">
        <properties>
          <xsl:call-template name="copy">
            <xsl:with-param name="name">DokumentMag</xsl:with-param>
            <xsl:with-param name="from" select="$doc/property[@name='DokumentMag']"/>
          </xsl:call-template>
          <xsl:call-template name="copy">
            <xsl:with-param name="name">EXID</xsl:with-param>
            <xsl:with-param name="from" select="$doc/property[@name='ID']"/>
          </xsl:call-template>
          <xsl:call-template name="copy">
            <xsl:with-param name="name">Numer</xsl:with-param>
            <xsl:with-param name="from" select="$doc/property[@name='Numer']"/>
          </xsl:call-template>
          <xsl:call-template name="copy">
            <xsl:with-param name="name">RepEXID</xsl:with-param>
            <xsl:with-param name="from" select="$doc/property[@name='AgentId']"/>
          </xsl:call-template>
          <xsl:call-template name="copy">
            <xsl:with-param name="name">RepEXID1</xsl:with-param>
            <xsl:with-param name="from" select="$doc/property[@name='AgentId']"/>
          </xsl:call-template>
          <xsl:call-template name="copy">
            <xsl:with-param name="name">DataWystawienia</xsl:with-param>
            <xsl:with-param name="from" select="$doc/property[@name='DataWystawienia']"/>
          </xsl:call-template>
          <xsl:call-template name="copy">
            <xsl:with-param name="name">DataRealizacji</xsl:with-param>
            <xsl:with-param name="from" select="$doc/property[@name='DataRealizacji']"/>
          </xsl:call-template>
          <property name="WartoscBrutto" type="Integer">0</property>
          <xsl:call-template name="copy">
            <xsl:with-param name="name">Uwagi</xsl:with-param>
            <xsl:with-param name="from" select="$doc/property[@name='Uwagi']"/>
          </xsl:call-template>
          <property name="Status" type="String">otwarty</property>
          <property name="StatusInwentaryzacji" type="Integer">0</property>
          <property name="AkceptCentralna" type="Integer">1</property>
          <property name="Pozycje" type="Object" class="TDokumentMagPozycjeCollection">
            <class classname="TDokumentMagPozycjeCollection" name="Pozycje">
              <customdata>
                <xsl:for-each select="$doc/property[@name='Pozycje']/class/customdata/class">
                  <xsl:variable name="p" select="properties"/>
                  <class classname="TDokumentMagPozycjeCollectionItem" name="Item_{position()}">
                    <properties>
                      <xsl:call-template name="copy">
                        <xsl:with-param name="name">ProduktEXID</xsl:with-param>
                        <xsl:with-param name="from" select="$p/property[@name='ProduktID']"/>
                      </xsl:call-template>
                      <xsl:call-template name="copy">
                        <xsl:with-param name="name">Ilosc</xsl:with-param>
                        <xsl:with-param name="from" select="$p/property[@name='Ilosc']"/>
                      </xsl:call-template>
                      <property name="Rabat" type="Integer">0</property>
                      <property name="CenaJednostkowa" type="Integer">0</property>
                      <xsl:call-template name="copy">
                        <xsl:with-param name="name">JednostkaEXID</xsl:with-param>
                        <xsl:with-param name="from" select="$p/property[@name='Jednostka']"/>
                      </xsl:call-template>
                      <property name="StawkaVatEXID" type="String">23</property>
                    </properties>
                  </class>
                </xsl:for-each>
              </customdata>
            </class>
          </property>
        </properties>
      </class>
    </classes>
  </xsl:template>
</xsl:stylesheet>
